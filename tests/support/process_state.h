// What a child process is doing, as Linux shows it in /proc: the terminal
// tests wait for the program to reach a state (blocked reading a key,
// asleep in the pause, stopped), never for a guess of time.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>

namespace tolva::testing {

// How long a wait for an event may take before the test fails: only a
// program that is stuck, or a machine that has stalled, gets near it.
inline constexpr std::chrono::milliseconds kSafetyLimit = std::chrono::seconds(60);

// The system call a process is blocked or stopped in, and its first argument.
struct BlockedCall {
  long number = -1;
  unsigned long long firstArgument = 0;
};
// nullopt while the process runs (or is runnable), and once it is gone.
std::optional<BlockedCall> blockedCall(pid_t pid);

// The state letter of /proc/PID/stat ('R', 'S', 'T', 'Z', ...); '?' once gone.
char processState(pid_t pid);

// Blocked in a read of its standard input: every byte typed from now on
// reaches the read.
bool isReadingStandardInput(pid_t pid);
// In a sleep (or stopped at its end, before the next step of the program).
bool isSleeping(pid_t pid);

// Checks until done() holds, giving up when ended() holds or the safety limit
// is reached; between checks idle() runs (it may read output), or a short
// sleep paces the loop. Only the checks decide; the pace never does.
bool pollUntil(const std::function<bool()>& done, const std::function<bool()>& ended,
               const std::function<void()>& idle = {},
               std::chrono::milliseconds limit = kSafetyLimit);

}  // namespace tolva::testing
