// The console of a POSIX host: standard input and standard output, with a
// small line editor of its own when standard input is a terminal.
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <optional>
#include <string>

#include "platform/ansi_colours.h"
#include "platform/line_input.h"
#include "platform/posix_errors.h"
#include "platform/posix_host.h"
#include "platform/posix_io.h"
#include "platform/posix_terminal_mode.h"

namespace tolva {
namespace {

constexpr std::size_t kInputBuffer = 64 * 1024;
constexpr int kEscapeWaitMs = kKeySequenceWaitMs;
constexpr long kPauseNs = 200'000'000;

constexpr char kBreakKey = 3;       // Ctrl-C
constexpr char kEndKey = 4;         // Ctrl-D
constexpr char kBackspace = 8;
constexpr char kEscapeKey = 27;
constexpr char kDelete = 127;

// Reads one byte from a terminal; false at its end or on a failure.
bool readTerminalByte(char& byte) {
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
    if (got == 1) return true;
    if (got < 0 && errno == EINTR) continue;
    return false;
  }
}

bool inputWaiting(int timeoutMs) { return inputWithin(STDIN_FILENO, timeoutMs); }

class PosixConsole final : public Console {
 public:
  PosixConsole();

  bool inputIsConsole() const override { return inputIsTerminal_; }
  bool outputIsConsole() const override { return outputIsTerminal_; }
  FailureCode setColours(int foreground, int background, int border) override;
  FailureCode write(std::string_view text) override;
  LineRead readLine(std::size_t maxBytes) override;
  void pause() override;
  void waitForKey() override;

 private:
  LineRead editLine(std::size_t maxBytes);
  std::optional<EditKey> nextTerminalKey();
  LineRead readRedirectedLine(std::size_t maxBytes);
  // Next byte of redirected input, or RedirectedLines::kEnd / kFailed.
  int nextInputByte();
  void swallowEscapeSequence();

  bool inputIsTerminal_;
  bool outputIsTerminal_;
  std::string input_;          // redirected input read ahead
  std::size_t inputPos_ = 0;
  bool inputEnded_ = false;
  int inputError_ = 0;
  RedirectedLines redirected_;
  // Held from the pause to the end of the key wait, so that keys pressed in
  // the pause are not echoed either.
  std::optional<RawTerminalMode> keyWaitMode_;
};

PosixConsole::PosixConsole()
    : inputIsTerminal_(::isatty(STDIN_FILENO) == 1), outputIsTerminal_(::isatty(STDOUT_FILENO) == 1) {}

FailureCode PosixConsole::setColours(int foreground, int background, int /*border*/) {
  // Colour codes would only be noise in a file or pipe.
  if (!outputIsTerminal_) return FailureCode::kNone;
  return write("\x1b[" + std::to_string(ansiForeground(foreground)) + ";" +
               std::to_string(ansiBackground(background)) + "m");
}

FailureCode PosixConsole::write(std::string_view text) {
  const int failed = writeAll(STDOUT_FILENO, text);
  if (failed == 0) return FailureCode::kNone;
  return failed == kWroteNothing ? FailureCode::kDeviceIoError : codeFromErrno(failed, FileOp::kConsoleWrite);
}

LineRead PosixConsole::readLine(std::size_t maxBytes) {
  return inputIsTerminal_ ? editLine(maxBytes) : readRedirectedLine(maxBytes);
}

LineRead PosixConsole::editLine(std::size_t maxBytes) {
  RawTerminalMode raw(STDIN_FILENO);
  LineRead result = editConsoleLine(
      maxBytes, [this] { return nextTerminalKey(); }, [this](std::string_view text) { write(text); });
  if (result.status == LineRead::Status::kBreak) ::tcflush(STDIN_FILENO, TCIFLUSH);
  return result;
}

std::optional<EditKey> PosixConsole::nextTerminalKey() {
  char byte = 0;
  if (!readTerminalByte(byte)) return std::nullopt;
  switch (byte) {
    case kBreakKey:
      return EditKey{EditKey::Kind::kBreak};
    case kEndKey:
      return EditKey{EditKey::Kind::kEnd};
    case '\r':
    case '\n':
      return EditKey{EditKey::Kind::kEnter};
    case kBackspace:
    case kDelete:
      return EditKey{EditKey::Kind::kErase};
    case kEscapeKey:
      swallowEscapeSequence();
      return EditKey{EditKey::Kind::kIgnored};
    default:
      return EditKey{EditKey::Kind::kText, byte};
  }
}

// Arrow and function keys arrive as ESC [ ... final, ESC O x or ESC x; none
// of them is text, so the whole sequence goes. A lone Escape goes too.
void PosixConsole::swallowEscapeSequence() {
  char byte = 0;
  if (!inputWaiting(kEscapeWaitMs) || !readTerminalByte(byte)) return;
  if (byte == 'O') {
    if (inputWaiting(kEscapeWaitMs)) readTerminalByte(byte);
    return;
  }
  if (byte != '[') return;
  while (inputWaiting(kEscapeWaitMs) && readTerminalByte(byte)) {
    if (byte >= 0x40 && byte <= 0x7e) return;
  }
}

int PosixConsole::nextInputByte() {
  if (inputPos_ == input_.size()) {
    if (inputEnded_) return RedirectedLines::kEnd;
    input_.resize(kInputBuffer);
    inputPos_ = 0;
    for (;;) {
      const ssize_t got = ::read(STDIN_FILENO, input_.data(), input_.size());
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        input_.clear();
        inputEnded_ = true;
        if (got < 0) inputError_ = errno;
        return got < 0 ? RedirectedLines::kFailed : RedirectedLines::kEnd;
      }
      input_.resize(static_cast<std::size_t>(got));
      break;
    }
  }
  return static_cast<unsigned char>(input_[inputPos_++]);
}

LineRead PosixConsole::readRedirectedLine(std::size_t maxBytes) {
  LineRead result = redirected_.read(
      maxBytes, [this] { return nextInputByte(); }, [this](std::string_view text) { return write(text); });
  if (result.status == LineRead::Status::kFailed && result.failure == FailureCode::kNone) {
    result.failure = codeFromErrno(inputError_, FileOp::kConsoleRead);
  }
  return result;
}

void PosixConsole::pause() {
  if (inputIsTerminal_ && !keyWaitMode_) keyWaitMode_.emplace(STDIN_FILENO);
  timespec delay{0, kPauseNs};
  while (::nanosleep(&delay, &delay) != 0 && errno == EINTR) {
  }
}

void PosixConsole::waitForKey() {
  if (!keyWaitMode_) keyWaitMode_.emplace(STDIN_FILENO);
  ::tcflush(STDIN_FILENO, TCIFLUSH);
  char byte = 0;
  readTerminalByte(byte);
  // The rest of a multi-byte key must not reach whatever reads the terminal next.
  while (inputWaiting(kEscapeWaitMs)) {
    if (!readTerminalByte(byte)) break;
  }
  keyWaitMode_.reset();
}

}  // namespace

std::unique_ptr<Console> makePosixConsole() { return std::make_unique<PosixConsole>(); }

}  // namespace tolva
