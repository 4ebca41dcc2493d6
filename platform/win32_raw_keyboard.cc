// The keys of the Windows console on standard input, read as key events
// while line input, echo and the console's own Ctrl-C are off, and given as
// the bytes a terminal sends for the same keys (win32_key_events.h). Ctrl-C
// is a key; Ctrl-Break ends the program, the console put back.
#include <windows.h>

#include <optional>
#include <string>

#include "platform/win32_console_state.h"
#include "platform/win32_console_window.h"
#include "platform/win32_host.h"
#include "platform/win32_key_events.h"

namespace tolva {
namespace {

class Win32RawKeyboard final : public RawKeyboard {
 public:
  Win32RawKeyboard(HANDLE input, HANDLE output)
      : input_(input), output_(output), mode_(input, BreakWhileRaw::kCtrlBreakEnds, ENABLE_WINDOW_INPUT) {}
  bool active() const { return mode_.active(); }

  // One key a read; a key held down comes as often as the console repeats
  // it. A change of the screen buffer's size reads as nothing.
  std::optional<std::string> read() override {
    if (repeats_ > 0) {
      --repeats_;
      return repeated_;
    }
    for (;;) {
      INPUT_RECORD record{};
      DWORD got = 0;
      if (!::ReadConsoleInputW(input_, &record, 1, &got) || got == 0) return std::nullopt;
      if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) return std::string();
      if (record.EventType != KEY_EVENT) continue;
      const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
      std::string bytes = keys_.of(key);
      if (bytes.empty()) continue;
      if (key.wRepeatCount > 1) {
        repeated_ = bytes;
        repeats_ = key.wRepeatCount - 1;
      }
      return bytes;
    }
  }

  // A key event holds the whole key.
  bool moreOfTheKeyComes() override { return false; }

  // Events read() passes over (a key let go, the mouse, the focus) are
  // taken here, so that a true is a key read() gives at once.
  bool keyWithin(int milliseconds) override {
    if (repeats_ > 0) return true;
    const ULONGLONG until = ::GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    for (;;) {
      const ULONGLONG now = ::GetTickCount64();
      const DWORD left = now >= until ? 0 : static_cast<DWORD>(until - now);
      if (::WaitForSingleObject(input_, left) != WAIT_OBJECT_0) return false;
      INPUT_RECORD record{};
      DWORD got = 0;
      if (!::PeekConsoleInputW(input_, &record, 1, &got) || got == 0) return true;
      if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) return true;
      if (record.EventType == KEY_EVENT) {
        // Asked of a copy: read() asks the keys the same of the same event.
        KeyEventBytes probe = keys_;
        if (!probe.of(record.Event.KeyEvent).empty()) return true;
      }
      if (!::ReadConsoleInputW(input_, &record, 1, &got)) return true;
      if (record.EventType == KEY_EVENT) keys_.of(record.Event.KeyEvent);  // half a character, kept for the rest
    }
  }

  TerminalSize size() override { return consoleWindowSize(output_); }

 private:
  HANDLE input_;
  HANDLE output_;
  RawConsoleInput mode_;
  KeyEventBytes keys_;
  std::string repeated_;
  int repeats_ = 0;
};

}  // namespace

std::unique_ptr<RawKeyboard> makeWin32RawKeyboard() {
  auto keyboard =
      std::make_unique<Win32RawKeyboard>(::GetStdHandle(STD_INPUT_HANDLE), ::GetStdHandle(STD_OUTPUT_HANDLE));
  if (!keyboard->active()) return nullptr;
  return keyboard;
}

}  // namespace tolva
