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
  LineRead result;
  std::string& line = result.text;
  for (;;) {
    char byte = 0;
    if (!readTerminalByte(byte)) {
      result.status = LineRead::Status::kEnd;
      return result;
    }
    if (byte == kBreakKey) {
      ::tcflush(STDIN_FILENO, TCIFLUSH);
      result.status = LineRead::Status::kBreak;
      return result;
    }
    if (byte == kEndKey) {
      if (!line.empty()) continue;
      result.status = LineRead::Status::kEnd;
      return result;
    }
    if (byte == '\r' || byte == '\n') {
      write("\n");
      return result;
    }
    if (byte == kBackspace || byte == kDelete) {
      if (!line.empty()) {
        line.pop_back();
        write("\b \b");
      }
      continue;
    }
    if (byte == kEscape) {
      swallowEscapeSequence();
      continue;
    }
    if (static_cast<unsigned char>(byte) < 32) continue;
    if (line.size() >= maxBytes) {
      write("\a");
      continue;
    }
    line += byte;
    write(std::string_view(&byte, 1));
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
    if (inputEnded_) return -1;
    input_.resize(kInputBuffer);
    inputPos_ = 0;
    for (;;) {
      const ssize_t got = ::read(STDIN_FILENO, input_.data(), input_.size());
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        input_.clear();
        inputEnded_ = true;
        if (got < 0) inputError_ = errno;
        return got < 0 ? -2 : -1;
      }
      input_.resize(static_cast<std::size_t>(got));
      break;
    }
  }
  return static_cast<unsigned char>(input_[inputPos_++]);
}

// A line from a file or pipe: LF, CR LF or a lone CR ends it. What lies past
// maxBytes is dropped with the rest of the line. The line is echoed, as a
// DOS console echoes redirected input.
LineRead PosixConsole::readRedirectedLine(std::size_t maxBytes) {
  LineRead result;
  bool anyByte = false;
  for (;;) {
    const int byte = nextInputByte();
    if (byte == -2) {
      result.status = LineRead::Status::kFailed;
      result.failure = codeFromErrno(inputError_, FileOp::kConsoleRead);
      return result;
    }
    if (byte == -1) {
      skipLineFeed_ = false;
      if (!anyByte) {
        result.status = LineRead::Status::kEnd;
        return result;
      }
      break;
    }
    if (skipLineFeed_) {
      skipLineFeed_ = false;
      if (byte == '\n') continue;
    }
    anyByte = true;
    if (byte == '\n') break;
    if (byte == '\r') {
      skipLineFeed_ = true;
      break;
    }
    if (result.text.size() < maxBytes) result.text += static_cast<char>(byte);
  }
  if (const FailureCode failure = write(result.text + "\n"); failure != FailureCode::kNone) {
    result.status = LineRead::Status::kFailed;
    result.failure = failure;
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
