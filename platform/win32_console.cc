// The console of a Windows host: standard input and standard output, with
// the prompt's line editor when standard input is a console.
//
// Keys are read as console input events while the console's own line input,
// echo and Ctrl-C handling are off; the console mode found at the start is
// put back at the end of the scope, at the program's exit, and from the
// console's control handler when Ctrl-C, Ctrl-Break, a closed window or a
// logoff ends the program. Text is written with CR LF line ends, as DOS
// writes it.
#include "platform/win32_host.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "platform/line_input.h"
#include "platform/win32_console_state.h"
#include "platform/win32_errors.h"

namespace tolva {
namespace {

constexpr std::size_t kInputBuffer = 64 * 1024;
constexpr std::size_t kOutputBuffer = 64 * 1024;
constexpr DWORD kPauseMs = 200;
constexpr char kBreakKey = 3;  // Ctrl-C
constexpr char kBackspace = 8;
constexpr char kEndKey = 26;  // Ctrl-Z, the end of console input on DOS and Windows

// A console shows UTF-8 text (the preview's box characters, a warning's
// quoted text) while the program runs; its own code page comes back at the
// end. In text mode the C library hands a console its text as the C locale
// reads it, one byte a character, and unbuffered it hands it over byte by
// byte, which the console cannot join into characters: standard output and
// standard error, where each is a console, are binary and buffered instead,
// and go out whole when they are flushed (std::cerr flushes after each
// insertion).
void prepareOutput(bool outputIsConsole, bool errorIsConsole) {
  for (const auto& [isConsole, stream] : {std::pair{outputIsConsole, stdout}, std::pair{errorIsConsole, stderr}}) {
    if (!isConsole) continue;
    ::_setmode(::_fileno(stream), _O_BINARY);
    std::setvbuf(stream, nullptr, _IOFBF, kOutputBuffer);
  }
  if (outputIsConsole || errorIsConsole) useUtf8OutputCodePage();
}

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode);
}

// Keys that only change the next one (Shift, Ctrl, Alt, the locks) are no
// key press of their own.
bool isModifier(WORD virtualKey) {
  switch (virtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
      return true;
    default:
      return false;
  }
}

// A character typed as the line editor sees it; 0 is an arrow, function or
// other key that is no character.
EditKey editKeyOf(char character) {
  switch (character) {
    case kBreakKey:
      return {EditKey::Kind::kBreak};
    case kEndKey:
      return {EditKey::Kind::kEnd};
    case '\r':
    case '\n':
      return {EditKey::Kind::kEnter};
    case kBackspace:
      return {EditKey::Kind::kErase};
    case 0:
      return {EditKey::Kind::kIgnored};
    default:
      return {EditKey::Kind::kText, character};
  }
}

class Win32Console final : public Console {
 public:
  Win32Console()
      : input_(::GetStdHandle(STD_INPUT_HANDLE)),
        output_(::GetStdHandle(STD_OUTPUT_HANDLE)),
        inputIsConsole_(isConsole(input_)),
        outputIsConsole_(isConsole(output_)) {
    prepareOutput(outputIsConsole_, isConsole(::GetStdHandle(STD_ERROR_HANDLE)));
  }

  bool inputIsConsole() const override { return inputIsConsole_; }
  bool outputIsConsole() const override { return outputIsConsole_; }

  FailureCode setColours(int foreground, int background, int /*border*/) override {
    // The PC palette is the console's own: blue 1, green 2, red 4, bright 8.
    if (!outputIsConsole_) return FailureCode::kNone;
    const WORD attributes = static_cast<WORD>((foreground & 15) | ((background & 15) << 4));
    if (!::SetConsoleTextAttribute(output_, attributes)) return lastConsoleFailure(FileOp::kConsoleWrite);
    return FailureCode::kNone;
  }

  FailureCode write(std::string_view text) override {
    std::string bytes;
    bytes.reserve(text.size() + 8);
    for (const char c : text) {
      if (c == '\n') bytes += '\r';
      bytes += c;
    }
    std::string_view rest = bytes;
    while (!rest.empty()) {
      DWORD put = 0;
      if (!::WriteFile(output_, rest.data(), static_cast<DWORD>(rest.size()), &put, nullptr)) {
        return lastConsoleFailure(FileOp::kConsoleWrite);
      }
      if (put == 0) return FailureCode::kDeviceIoError;
      rest.remove_prefix(put);
    }
    return FailureCode::kNone;
  }

  LineRead readLine(std::size_t maxBytes) override {
    if (!inputIsConsole_) {
      LineRead result = redirected_.read(
          maxBytes, [this] { return nextInputByte(); }, [this](std::string_view text) { return write(text); });
      if (result.status == LineRead::Status::kFailed && result.failure == FailureCode::kNone) {
        result.failure = codeFromWin32Error(inputError_, FileOp::kConsoleRead);
      }
      return result;
    }
    RawConsoleInput raw(input_, BreakWhileRaw::kBothAreCtrlC);
    LineRead result = editConsoleLine(
        maxBytes, [this] { return nextKey(); }, [this](std::string_view text) { write(text); });
    if (result.status == LineRead::Status::kBreak) ::FlushConsoleInputBuffer(input_);
    return result;
  }

  void pause() override {
    if (inputIsConsole_ && !keyWaitMode_) keyWaitMode_.emplace(input_, BreakWhileRaw::kBothAreCtrlC);
    ::Sleep(kPauseMs);
  }

  void waitForKey() override {
    if (!keyWaitMode_) keyWaitMode_.emplace(input_, BreakWhileRaw::kBothAreCtrlC);
    ::FlushConsoleInputBuffer(input_);
    while (const std::optional<KEY_EVENT_RECORD> key = nextKeyDown()) {
      if (!isModifier(key->wVirtualKeyCode)) break;
    }
    keyWaitMode_.reset();
  }

 private:
  static FailureCode lastConsoleFailure(FileOp op) { return codeFromWin32Error(::GetLastError(), op); }

  // The next key pressed; nothing when the console cannot be read.
  std::optional<KEY_EVENT_RECORD> nextKeyDown() {
    for (;;) {
      INPUT_RECORD record{};
      DWORD got = 0;
      if (!::ReadConsoleInputA(input_, &record, 1, &got) || got == 0) return std::nullopt;
      if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return record.Event.KeyEvent;
    }
  }

  // The next key for the line editor; a key held down counts as often as
  // the console repeats it.
  std::optional<EditKey> nextKey() {
    if (repeats_ > 0) {
      --repeats_;
      return repeated_;
    }
    const std::optional<KEY_EVENT_RECORD> key = nextKeyDown();
    if (!key) return std::nullopt;
    repeated_ = editKeyOf(key->uChar.AsciiChar);
    if (key->wRepeatCount > 1) repeats_ = key->wRepeatCount - 1;
    return repeated_;
  }

  int nextInputByte() {
    if (inputPos_ == inputBytes_) {
      if (inputEnded_) return RedirectedLines::kEnd;
      inputBuffer_.resize(kInputBuffer);
      inputPos_ = 0;
      DWORD got = 0;
      const bool read = ::ReadFile(input_, inputBuffer_.data(), static_cast<DWORD>(inputBuffer_.size()), &got, nullptr);
      if (!read || got == 0) {
        const DWORD err = read ? ERROR_SUCCESS : ::GetLastError();
        inputBytes_ = 0;
        inputEnded_ = true;
        // A pipe whose writer has gone is the end of its input.
        if (err != ERROR_SUCCESS && err != ERROR_BROKEN_PIPE && err != ERROR_HANDLE_EOF) {
          inputError_ = err;
          return RedirectedLines::kFailed;
        }
        return RedirectedLines::kEnd;
      }
      inputBytes_ = got;
    }
    return static_cast<unsigned char>(inputBuffer_[inputPos_++]);
  }

  HANDLE input_;
  HANDLE output_;
  bool inputIsConsole_;
  bool outputIsConsole_;
  std::string inputBuffer_;  // redirected input read ahead
  std::size_t inputPos_ = 0;
  std::size_t inputBytes_ = 0;
  bool inputEnded_ = false;
  DWORD inputError_ = 0;
  RedirectedLines redirected_;
  EditKey repeated_;
  int repeats_ = 0;
  // Held from the pause to the end of the key wait, so that keys pressed in
  // the pause are not echoed either.
  std::optional<RawConsoleInput> keyWaitMode_;
};

}  // namespace

std::unique_ptr<Console> makeWin32Console() { return std::make_unique<Win32Console>(); }

}  // namespace tolva
