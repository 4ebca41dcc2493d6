// Every file operation of a whole run failing in turn, on the in-memory disk:
// the run ends with the report of the failure at the place it arose, the old
// batch program and the description stay as they were, nothing else is left
// on the disk, and every file is closed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/failure_code.h"
#include "run/failure_handler.h"
#include "run/run_context.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/fake_platform.h"

namespace tolva::testing {
namespace {

constexpr std::string_view kOldBatch = ":menulabel\r\n   rem the old menu\r\n";

// The disk every run starts from.
std::map<std::string, std::string> startingDisk() {
  return {{"menu.mnu", std::string(kTwoChoiceMenu)}, {"menu.btm", std::string(kOldBatch)}};
}

void prepare(FakePlatform& fake) {
  fake.files.files = startingDisk();
  fake.files.readChunk = 16;  // many reads per pass
}

bool startsWith(std::string_view text, std::string_view head) {
  return text.substr(0, head.size()) == head;
}

// The operations that a fault can be injected into, in the order the
// successful run made them, each with the place its failure is reported at.
struct Operation {
  std::string entry;  // as logged
  Site site;
};

// Runs hold their texts, or (held up to 0 bytes) copy every one of them from
// the description while writing, with the check that it is unchanged.
constexpr std::size_t kHoldings[] = {kLongestHeldText, 0};

std::vector<Operation> operationsOfAGoodRun(std::size_t longestHeld) {
  FakePlatform fake;
  prepare(fake);
  EXPECT_EQ(fake.run("menu", longestHeld), kExitNormal) << fake.console.output;
  std::vector<Operation> operations;
  int opens = 0;
  bool created = false;
  for (const std::string& entry : fake.files.log) {
    if (startsWith(entry, "open ")) {
      ++opens;
      const Site sites[] = {Site::kExistenceTest, Site::kCountOpen, Site::kLoadOpen};
      EXPECT_LE(opens, 3) << "the description is opened more than three times";
      operations.push_back({entry, sites[std::min(opens, 3) - 1]});
    } else if (startsWith(entry, "read ")) {
      operations.push_back({entry, opens == 2 ? Site::kCountRead : Site::kLoadRead});
    } else if (startsWith(entry, "version ")) {
      operations.push_back({entry, created ? Site::kCheckDescription : Site::kLoadOpen});
    } else if (startsWith(entry, "readat ")) {
      operations.push_back({entry, Site::kCopyDescription});
    } else if (startsWith(entry, "create ")) {
      created = true;
      operations.push_back({entry, Site::kCreateOutput});
    } else if (startsWith(entry, "write ")) {
      operations.push_back({entry, Site::kWriteOutput});
    } else if (startsWith(entry, "commit ")) {
      operations.push_back({entry, Site::kCloseOutput});
    }
  }
  return operations;
}

TEST(FaultInjection, AGoodRunReplacesTheOldBatchProgram) {
  FakePlatform fake;
  prepare(fake);
  ASSERT_EQ(fake.run("menu"), kExitNormal);
  EXPECT_EQ(fake.console.output, kBannerText);
  EXPECT_TRUE(startsWith(fake.files.files.at("menu.btm"), ":menulabel\r\n   cls white on black\r\n"));
  EXPECT_EQ(fake.files.files.size(), 2u);
  EXPECT_EQ(fake.files.openCount(), 0);
}

TEST(FaultInjection, EveryFileOperationFailingInTurn) {
  for (const std::size_t longestHeld : kHoldings) {
  const std::vector<Operation> operations = operationsOfAGoodRun(longestHeld);
  // Three opens, reads in both passes, the create, at least one write, the commit.
  ASSERT_GE(operations.size(), 9u);
  for (std::size_t i = 0; i < operations.size(); ++i) {
    SCOPED_TRACE("held up to " + std::to_string(longestHeld) + ", operation " + std::to_string(i + 1) +
                 ": " + operations[i].entry);
    FakePlatform fake;
    prepare(fake);
    fake.files.failAt = i + 1;
    fake.files.failWith = FailureCode::kDeviceIoError;
    EXPECT_EQ(fake.run("menu", longestHeld), kExitFailure);
    EXPECT_EQ(fake.console.output,
              std::string(kBannerText) + "\n" + reportLine("Device I/O error", operations[i].site) + "\n");
    EXPECT_EQ(fake.files.files, startingDisk());
    EXPECT_EQ(fake.files.openCount(), 0);
    // The run ends at the failure: only closing follows it.
    std::size_t made = 0;
    for (const std::string& entry : fake.files.log) {
      if (made > i) {
        EXPECT_TRUE(startsWith(entry, "close ") || startsWith(entry, "abandon ")) << entry;
      } else if (!startsWith(entry, "close ") && !startsWith(entry, "abandon ")) {
        ++made;
      }
    }
    EXPECT_EQ(made, i + 1);
  }
  }
}

// Other codes at chosen operations: each reaches the console as the report
// it maps to, and the disk stays as it was.
TEST(FaultInjection, CodesAtChosenOperationsGiveTheirReports) {
  const std::vector<Operation> operations = operationsOfAGoodRun(kLongestHeldText);
  auto indexOf = [&](std::string_view prefix, int nth) {
    for (std::size_t i = 0; i < operations.size(); ++i) {
      if (startsWith(operations[i].entry, prefix) && --nth == 0) return i + 1;
    }
    ADD_FAILURE() << "no operation " << prefix;
    return std::size_t{0};
  };
  struct Case {
    const char* what;
    std::size_t at;
    FailureCode code;
    std::string_view report;  // the text of the report line
  };
  const Case cases[] = {
      // A missing file at the existence test leads to the prompt, where the
      // input ends.
      {"53 at the existence test", indexOf("open ", 1), FailureCode::kFileNotFound,
       "Input past end of file"},
      // A 53 from a later open leaves the file unopened; the next read meets that.
      {"53 at the first pass's open", indexOf("open ", 2), FailureCode::kFileNotFound,
       "Bad file name or number"},
      {"53 at the second pass's open", indexOf("open ", 3), FailureCode::kFileNotFound,
       "Bad file name or number"},
      {"53 at the create", indexOf("create ", 1), FailureCode::kFileNotFound,
       "Bad file name or number"},
      {"70 at the create", indexOf("create ", 1), FailureCode::kPermissionDenied, "Permission denied"},
      {"75 at the create", indexOf("create ", 1), FailureCode::kPathFileAccessError,
       "Path/File access error"},
      {"67 at the create", indexOf("create ", 1), FailureCode::kTooManyFiles, "Too many files"},
      {"61 at the first write", indexOf("write ", 1), FailureCode::kDiskFull, "Disk full"},
      {"61 at the commit", indexOf("commit ", 1), FailureCode::kDiskFull, "Disk full"},
      {"71 at a read of the second pass", indexOf("open ", 3) + 1, FailureCode::kDiskNotReady,
       "Disk not ready"},
      {"72 at a read of the first pass", indexOf("open ", 2) + 1, FailureCode::kDiskMediaError,
       "Disk-media error"},
      {"25 at the first write", indexOf("write ", 1), FailureCode::kDeviceFault, "Device fault"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePlatform fake;
    prepare(fake);
    fake.files.failAt = c.at;
    fake.files.failWith = c.code;
    EXPECT_EQ(fake.run("menu"), kExitFailure);
    const std::string head = "\n" + reportLineStart(c.report);
    const auto found = fake.console.output.find(head);
    ASSERT_NE(found, std::string::npos) << fake.console.output;
    EXPECT_EQ(fake.console.output.size(), found + head.size() + 10) << fake.console.output;
    EXPECT_EQ(fake.files.files, startingDisk());
    EXPECT_EQ(fake.files.openCount(), 0);
  }
}

// A disk that fills up while the batch program is written: "Disk full", and
// the old batch program is kept whole.
TEST(FaultInjection, DiskFullWhileWritingKeepsTheOldBatchProgram) {
  for (const std::size_t capacity : {0u, 1u, 100u, 400u}) {
    SCOPED_TRACE(capacity);
    FakePlatform fake;
    prepare(fake);
    fake.files.diskCapacity = capacity;
    EXPECT_EQ(fake.run("menu"), kExitFailure);
    EXPECT_EQ(fake.console.output,
              std::string(kBannerText) + "\n" + reportLine("Disk full", Site::kWriteOutput) + "\n");
    EXPECT_EQ(fake.files.files, startingDisk());
    EXPECT_EQ(fake.files.openCount(), 0);
  }
}

}  // namespace
}  // namespace tolva::testing
