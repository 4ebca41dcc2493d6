// The keys of the terminal on standard input, read raw through the terminal
// mode that tolva's prompt and key wait use, so that the terminal's settings
// come back on every way out.
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/posix_host.h"
#include "platform/posix_io.h"
#include "platform/posix_terminal_mode.h"

namespace tolva {
namespace {

constexpr std::size_t kReadAtOnce = 256;

void wakeOnly(int /*signal*/) {}

// While it lives, a change of the terminal's size breaks off a read
// (SIGWINCH, which is otherwise ignored, gets a handler that does nothing,
// without SA_RESTART), so that the screen is drawn again at the new size.
class WindowChangeWakes {
 public:
  WindowChangeWakes() {
    struct sigaction action {};
    action.sa_handler = wakeOnly;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGWINCH, &action, &previous_);
  }
  ~WindowChangeWakes() { ::sigaction(SIGWINCH, &previous_, nullptr); }
  WindowChangeWakes(const WindowChangeWakes&) = delete;
  WindowChangeWakes& operator=(const WindowChangeWakes&) = delete;

 private:
  struct sigaction previous_ {};
};

class PosixRawKeyboard final : public RawKeyboard {
 public:
  PosixRawKeyboard() : mode_(STDIN_FILENO) {}
  bool active() const { return mode_.active(); }

  std::optional<std::string> read() override {
    std::string bytes(kReadAtOnce, '\0');
    const ssize_t got = ::read(STDIN_FILENO, bytes.data(), bytes.size());
    // The terminal mode's handler of a stop returns once the job is
    // continued, and the read it broke off ends with EINTR; so does one
    // broken off by a change of the window's size.
    if (got < 0 && errno == EINTR) return std::string();
    if (got <= 0) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(got));
    return bytes;
  }

  bool moreOfTheKeyComes() override { return inputWithin(STDIN_FILENO, kKeySequenceWaitMs); }
  bool keyWithin(int milliseconds) override { return inputWithin(STDIN_FILENO, milliseconds); }

  TerminalSize size() override {
    winsize window{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) != 0) return {};
    return {window.ws_row, window.ws_col};
  }

 private:
  RawTerminalMode mode_;
  WindowChangeWakes windowChanges_;
};

}  // namespace

std::unique_ptr<RawKeyboard> makePosixRawKeyboard() {
  auto keyboard = std::make_unique<PosixRawKeyboard>();
  if (!keyboard->active()) return nullptr;
  return keyboard;
}

}  // namespace tolva
