// Every allocation of a whole run failing in turn, on the in-memory disk
// itself (the logging wrapper would need memory to log with): the
// run ends with the report "Out of memory" and exit status 1, never an abort,
// the old batch program and the description stay as they were, and every
// file is closed. The program's own operator new stands in for a host that
// has no more memory to give.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "driver/run_tolva.h"
#include "platform/memory_file_system.h"
#include "run/failure_handler.h"
#include "run/run_context.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/fake_console.h"

namespace {

// While armed, allocations are counted, and number failAt (from 1) fails.
struct AllocationFault {
  bool armed = false;
  std::size_t count = 0;
  std::size_t failAt = 0;
};
AllocationFault fault;

void* allocate(std::size_t size) {
  if (fault.armed && ++fault.count == fault.failAt) throw std::bad_alloc();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace tolva::testing {
namespace {

constexpr std::string_view kOldBatch = ":menulabel\r\n   rem the old menu\r\n";

std::map<std::string, std::string> startingDisk() {
  return {{"menu.mnu", std::string(kTwoChoiceMenu)}, {"menu.btm", std::string(kOldBatch)}};
}

// A run of tolva on the starting disk with allocation number failAt failing
// (0: none).
struct FailingRun {
  FailingRun(std::size_t failAt, std::size_t longestHeld) {
    disk.files = startingDisk();
    fault = {true, 0, failAt};
    status = runTolva(Platform{console, disk}, "menu", longestHeld);
    fault.armed = false;
    allocations = fault.count;
  }

  MemoryFileSystem disk;
  FakeConsole console;
  int status = -1;
  std::size_t allocations = 0;
};

TEST(OutOfMemory, EveryAllocationFailingInTurnEndsTheRunWithTheReport) {
  // Texts held, or every one copied from the description while writing.
  for (const std::size_t longestHeld : {kLongestHeldText, std::size_t{0}}) {
    const FailingRun good(0, longestHeld);
    ASSERT_EQ(good.status, kExitNormal);
    ASSERT_GT(good.allocations, 10u);
    for (std::size_t i = 1; i <= good.allocations; ++i) {
      SCOPED_TRACE("held up to " + std::to_string(longestHeld) + ", allocation " + std::to_string(i));
      FailingRun run(i, longestHeld);
      EXPECT_EQ(run.status, kExitFailure);
      const std::string& output = run.console.output;
      ASSERT_GE(output.size(), kOutOfMemoryReport.size());
      EXPECT_EQ(output.substr(output.size() - kOutOfMemoryReport.size()), kOutOfMemoryReport);
      EXPECT_EQ(run.disk.files, startingDisk());
      // Every file is closed: the description may be written again.
      EXPECT_EQ(run.disk.createForWriting("menu.mnu").failure, FailureCode::kNone);
    }
  }
}

}  // namespace
}  // namespace tolva::testing
