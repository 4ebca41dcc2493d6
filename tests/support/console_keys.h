// What the tests of the Windows console share: key presses put into the
// console's input buffer as a keyboard puts them there, and its input mode.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

namespace tolva::testing {

inline HANDLE consoleInput() { return ::GetStdHandle(STD_INPUT_HANDLE); }

inline DWORD consoleInputMode() {
  DWORD mode = 0;
  ::GetConsoleMode(consoleInput(), &mode);
  return mode;
}

// A key press as the keyboard gives it: the key, its character (0 for keys
// that have none), the modifiers held, and how often the console repeats it.
struct ConsoleKey {
  WORD virtualKey;
  wchar_t character;
  DWORD modifiers = 0;
  WORD repeats = 1;
};

// Puts each press and its release into the input buffer in one write, so
// that all of them are there before the first is read.
inline void pressKeys(const std::vector<ConsoleKey>& keys) {
  std::vector<INPUT_RECORD> records;
  for (const ConsoleKey& key : keys) {
    for (const BOOL down : {TRUE, FALSE}) {
      INPUT_RECORD record{};
      record.EventType = KEY_EVENT;
      record.Event.KeyEvent.bKeyDown = down;
      record.Event.KeyEvent.wRepeatCount = key.repeats;
      record.Event.KeyEvent.wVirtualKeyCode = key.virtualKey;
      record.Event.KeyEvent.uChar.UnicodeChar = key.character;
      record.Event.KeyEvent.dwControlKeyState = key.modifiers;
      records.push_back(record);
    }
  }
  DWORD written = 0;
  ASSERT_TRUE(::WriteConsoleInputW(consoleInput(), records.data(), static_cast<DWORD>(records.size()), &written));
  ASSERT_EQ(written, records.size());
}

}  // namespace tolva::testing
