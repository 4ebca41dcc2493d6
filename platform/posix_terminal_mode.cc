#include "platform/posix_terminal_mode.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "platform/posix_signals_held.h"

namespace tolva {
namespace {

// Saved for the signal handler, which may run at any moment while the
// terminal is raw; only async-signal-safe calls touch them there.
termios savedSettings{};
termios rawSettings{};
int savedFd = -1;
volatile std::sig_atomic_t rawActive = 0;

constexpr std::array kEndingSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM,
                                    SIGUSR1, SIGUSR2};
// The ending signals, then the stop from the job control (kill -TSTP; the
// keyboard cannot send it while the terminal is raw).
constexpr std::size_t kHandledSignals = kEndingSignals.size() + 1;
std::array<struct sigaction, kHandledSignals> previousActions{};

// Puts the saved settings back at once: waiting for output to drain could
// hang on a terminal that nobody reads any more. Keys typed in raw mode are
// dropped, so that they do not reach whatever reads the terminal next.
void restoreSavedSettings() {
  ::tcflush(savedFd, TCIFLUSH);
  ::tcsetattr(savedFd, TCSANOW, &savedSettings);
}

void setDefaultAction(int signal) {
  struct sigaction deflt {};
  deflt.sa_handler = SIG_DFL;
  sigemptyset(&deflt.sa_mask);
  ::sigaction(signal, &deflt, nullptr);
}

void restoreThenDie(int signal) {
  if (rawActive != 0) restoreSavedSettings();
  rawActive = 0;
  // Die of the same signal, so the parent sees what happened.
  setDefaultAction(signal);
  ::raise(signal);
}

void restoreThenStop(int signal);

void catchStop() {
  struct sigaction action {};
  action.sa_handler = restoreThenStop;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTSTP, &action, nullptr);
}

// Stops with the terminal's own settings in place and takes raw mode up again
// when the job is continued.
void restoreThenStop(int signal) {
  const int savedErrno = errno;
  if (rawActive != 0) restoreSavedSettings();
  setDefaultAction(signal);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, signal);
  ::raise(signal);
  // The stop is blocked while this handler runs; unblocking it stops here.
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  ::sigprocmask(SIG_BLOCK, &stop, nullptr);
  catchStop();
  if (rawActive != 0) ::tcsetattr(savedFd, TCSANOW, &rawSettings);
  errno = savedErrno;
}

void installHandlers() {
  struct sigaction action {};
  action.sa_handler = restoreThenDie;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    ::sigaction(kEndingSignals[i], nullptr, &previousActions[i]);
    // A signal the caller chose to ignore stays ignored.
    if (previousActions[i].sa_handler == SIG_IGN) continue;
    ::sigaction(kEndingSignals[i], &action, nullptr);
  }
  ::sigaction(SIGTSTP, nullptr, &previousActions.back());
  if (previousActions.back().sa_handler != SIG_IGN) catchStop();
}

void removeHandlers() {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    ::sigaction(kEndingSignals[i], &previousActions[i], nullptr);
  }
  ::sigaction(SIGTSTP, &previousActions.back(), nullptr);
}

// The handled signals, held back while the terminal, rawActive and the
// handlers change together. A stop that came between putting the saved
// settings back and clearing rawActive would otherwise take raw mode up
// again when continued, and leave the terminal raw after the program.
sigset_t handledSignals() {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal : kEndingSignals) sigaddset(&held, signal);
  sigaddset(&held, SIGTSTP);
  return held;
}

}  // namespace

RawTerminalMode::RawTerminalMode(int fd) {
  const SignalsHeld held(handledSignals());
  termios settings{};
  if (::tcgetattr(fd, &settings) != 0) return;
  savedSettings = settings;
  savedFd = fd;
  settings.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
  settings.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR | IXON));
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  rawSettings = settings;
  installHandlers();
  rawActive = 1;
  if (::tcsetattr(fd, TCSANOW, &settings) != 0) {
    rawActive = 0;
    removeHandlers();
    return;
  }
  active_ = true;
}

RawTerminalMode::~RawTerminalMode() {
  if (!active_) return;
  const SignalsHeld held(handledSignals());
  ::tcsetattr(savedFd, TCSANOW, &savedSettings);
  rawActive = 0;
  removeHandlers();
}

}  // namespace tolva
