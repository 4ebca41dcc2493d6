#include "platform/posix_console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/posix_errors.h"

namespace tolva {
namespace {

constexpr std::size_t kInputBuffer = 64 * 1024;
constexpr int kEscapeWaitMs = 30;
constexpr long kPauseNs = 200'000'000;

constexpr char kBreakKey = 3;       // Ctrl-C
constexpr char kEndKey = 4;         // Ctrl-D
constexpr char kBackspace = 8;
constexpr char kEscape = 27;
constexpr char kDelete = 127;

// The PC palette lists blue before red; ANSI lists red first.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Reads one byte from a terminal; false at its end or on a failure.
bool readTerminalByte(char& byte) {
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
    if (got == 1) return true;
    if (got < 0 && errno == EINTR) continue;
    return false;
  }
}

bool inputWaiting(int timeoutMs) {
  pollfd poller{STDIN_FILENO, POLLIN, 0};
  return ::poll(&poller, 1, timeoutMs) > 0;
}

}  // namespace

PosixConsole::PosixConsole()
    : inputIsTerminal_(::isatty(STDIN_FILENO) == 1), outputIsTerminal_(::isatty(STDOUT_FILENO) == 1) {}

FailureCode PosixConsole::setColours(int foreground, int background, int /*border*/) {
  // Colour codes would only be noise in a file or pipe.
  if (!outputIsTerminal_) return FailureCode::kNone;
  const int fg = (foreground & 8 ? 90 : 30) + kAnsiOfPc[foreground & 7];
  const int bg = (background & 8 ? 100 : 40) + kAnsiOfPc[background & 7];
  return write("\x1b[" + std::to_string(fg) + ";" + std::to_string(bg) + "m");
}

FailureCode PosixConsole::write(std::string_view text) {
  while (!text.empty()) {
    const ssize_t put = ::write(STDOUT_FILENO, text.data(), text.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return codeFromErrno(errno, FileOp::kConsoleWrite);
    if (put == 0) return FailureCode::kDeviceIoError;
    text.remove_prefix(static_cast<std::size_t>(put));
  }
  return FailureCode::kNone;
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
    case kEscape:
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

}  // namespace tolva
