#include "platform/terminal_mode.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <csignal>

namespace tolva {
namespace {

// Saved for the signal handler, which may run at any moment while the
// terminal is raw; only async-signal-safe calls touch them there.
termios savedSettings{};
int savedFd = -1;
volatile std::sig_atomic_t rawActive = 0;

constexpr std::array kEndingSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM,
                                    SIGUSR1, SIGUSR2};
std::array<struct sigaction, kEndingSignals.size()> previousActions{};

void restoreThenDie(int signal) {
  if (rawActive != 0) ::tcsetattr(savedFd, TCSAFLUSH, &savedSettings);
  rawActive = 0;
  // Die of the same signal, so the parent sees what happened.
  struct sigaction deflt {};
  deflt.sa_handler = SIG_DFL;
  sigemptyset(&deflt.sa_mask);
  ::sigaction(signal, &deflt, nullptr);
  ::raise(signal);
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
}

void removeHandlers() {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    ::sigaction(kEndingSignals[i], &previousActions[i], nullptr);
  }
}

}  // namespace

RawTerminalMode::RawTerminalMode(int fd) {
  termios settings{};
  if (::tcgetattr(fd, &settings) != 0) return;
  savedSettings = settings;
  savedFd = fd;
  installHandlers();
  rawActive = 1;
  settings.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
  settings.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR | IXON));
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  if (::tcsetattr(fd, TCSANOW, &settings) != 0) {
    rawActive = 0;
    removeHandlers();
    return;
  }
  active_ = true;
}

RawTerminalMode::~RawTerminalMode() {
  if (!active_) return;
  ::tcsetattr(savedFd, TCSANOW, &savedSettings);
  rawActive = 0;
  removeHandlers();
}

}  // namespace tolva
