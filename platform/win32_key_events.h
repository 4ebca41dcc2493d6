// The Windows console's key events as the bytes a terminal sends for the
// same keys (xterm's forms: "ESC [ A", "ESC [ 1 1 ; 2 ~", ESC and the letter
// for Alt with a letter, NUL for Ctrl-Space), so that what reads a
// terminal's keys reads the console's keys the same way. A key event is a
// whole key: its bytes never wait for more.
#pragma once

#include <windows.h>

#include <string>

namespace tolva {

class KeyEventBytes {
 public:
  // The bytes of one key event: a key pressed, or the character typed with
  // Alt and the keypad's digits, which comes as Alt is let go. Empty for a
  // key let go, a modifier alone, the first half of a character outside the
  // Basic Multilingual Plane (the second half gives the character), and a
  // key no terminal sends (Ctrl-Tab, F13). The event's repeat count is the
  // caller's to apply.
  std::string of(const KEY_EVENT_RECORD& key);

 private:
  wchar_t highSurrogate_ = 0;
};

}  // namespace tolva
