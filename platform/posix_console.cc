// The console of a POSIX host: standard input and standard output, with a
// small line editor of its own when standard input is a terminal.
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <optional>
#include <string>

#include "platform/ansi_colours.h"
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
  LineRead readRedirectedLine(std::size_t maxBytes);
  // Next byte of redirected input: -1 at its end, -2 on a failure.
  int nextInputByte();
  void swallowEscapeSequence();

  bool inputIsTerminal_;
  bool outputIsTerminal_;
  std::string input_;          // redirected input read ahead
  std::size_t inputPos_ = 0;
  bool inputEnded_ = false;
  int inputError_ = 0;
  bool skipLineFeed_ = false;  // a line ended at a CR; an LF after it belongs to it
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
    if (byte == kEscapeKey) {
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

}  // namespace

std::unique_ptr<Console> makePosixConsole() { return std::make_unique<PosixConsole>(); }

}  // namespace tolva
