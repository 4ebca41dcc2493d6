#include "tests/support/process_state.h"

#include <sys/syscall.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace tolva::testing {

std::optional<BlockedCall> blockedCall(pid_t pid) {
  // "running", or the call's number, its six arguments, the stack and
  // instruction pointers; a number of -1 is a process blocked outside any call.
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  std::string number;
  if (!(file >> number) || number == "running") return std::nullopt;
  BlockedCall call;
  std::string argument;
  try {
    call.number = std::stol(number);
    if (file >> argument) call.firstArgument = std::stoull(argument, nullptr, 16);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return call;
}

char processState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The name in parentheses may hold blanks and parentheses of its own.
  const auto close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

bool isReadingStandardInput(pid_t pid) {
  const auto call = blockedCall(pid);
  return call && call->number == SYS_read && call->firstArgument == 0;
}

bool isSleeping(pid_t pid) {
  const auto call = blockedCall(pid);
  if (!call) return false;
#ifdef SYS_nanosleep
  if (call->number == SYS_nanosleep) return true;
#endif
  // A sleep interrupted by a stop goes on as restart_syscall when continued.
  return call->number == SYS_clock_nanosleep || call->number == SYS_restart_syscall;
}

bool pollUntil(const std::function<bool()>& done, const std::function<bool()>& ended,
               const std::function<void()>& idle, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (done()) return true;
    if (ended() || std::chrono::steady_clock::now() > deadline) return done();
    if (idle) {
      idle();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
}

}  // namespace tolva::testing
