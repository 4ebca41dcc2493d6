// The keys of the terminal on standard input, read raw through the terminal
// mode that tolva's prompt and key wait use, so that the terminal's settings
// come back on every way out.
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

class PosixRawKeyboard final : public RawKeyboard {
 public:
  PosixRawKeyboard() : mode_(STDIN_FILENO) {}
  bool active() const { return mode_.active(); }

  std::optional<std::string> read() override {
    std::string bytes(kReadAtOnce, '\0');
    const ssize_t got = ::read(STDIN_FILENO, bytes.data(), bytes.size());
    // The terminal mode's handler of a stop returns once the job is
    // continued, and the read it broke off ends with EINTR.
    if (got < 0 && errno == EINTR) return std::string();
    if (got <= 0) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(got));
    return bytes;
  }

  bool moreOfTheKeyComes() override { return inputWithin(STDIN_FILENO, kKeySequenceWaitMs); }

  TerminalSize size() override {
    winsize window{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) != 0) return {};
    return {window.ws_row, window.ws_col};
  }

 private:
  RawTerminalMode mode_;
};

}  // namespace

std::unique_ptr<RawKeyboard> makePosixRawKeyboard() {
  auto keyboard = std::make_unique<PosixRawKeyboard>();
  if (!keyboard->active()) return nullptr;
  return keyboard;
}

}  // namespace tolva
