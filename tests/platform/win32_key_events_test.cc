// The Windows console's key events, as Windows and Wine's console on a
// terminal give them, read as the live preview reads a terminal's keys:
// each event's bytes are one whole key, and that key is the PC key pressed.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32_key_events.h"
#include "preview/live/terminal_keys.h"

namespace tolva {
namespace {

// A key event: the key, its character (0 for none) and the modifiers held.
struct Event {
  WORD virtualKey;
  wchar_t character;
  DWORD modifiers = 0;
  bool down = true;
};

KEY_EVENT_RECORD recordOf(const Event& event) {
  KEY_EVENT_RECORD key{};
  key.bKeyDown = event.down;
  key.wRepeatCount = 1;
  key.wVirtualKeyCode = event.virtualKey;
  key.uChar.UnicodeChar = event.character;
  key.dwControlKeyState = event.modifiers;
  return key;
}

// What the live preview makes of the bytes: the start of a longer key
// waits for more, and from a key event none comes.
std::optional<preview::TerminalKey> keyOf(const std::string& bytes) {
  std::optional<preview::TerminalKey> key = preview::firstTerminalKey(bytes, true);
  if (!key) key = preview::firstTerminalKey(bytes, false);
  return key;
}

constexpr DWORD kShift = SHIFT_PRESSED;
constexpr DWORD kCtrl = LEFT_CTRL_PRESSED;
constexpr DWORD kAlt = LEFT_ALT_PRESSED;
constexpr DWORD kAltGr = RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;

TEST(KeyEventBytes, EachKeyEventIsThePcKeyPressed) {
  struct Case {
    Event event;
    std::string_view stored;  // what INKEY stores for the key
  };
  const std::vector<Case> cases = {
      {{'A', L'a'}, "a"}, {{'A', L'A', kShift}, "A"}, {{'5', L'5'}, "5"}, {{VK_SPACE, L' '}, " "},
      {{VK_RETURN, L'\r'}, "@28"}, {{VK_RETURN, L'\n', kCtrl}, "\n"}, {{VK_TAB, L'\t'}, "\t"},
      {{VK_TAB, L'\t', kShift}, "@15"}, {{VK_BACK, L'\b'}, "\b"},
      // Esc alone is Esc at once, with its character (Windows) or without (Wine).
      {{VK_ESCAPE, 27}, "\x1b"}, {{VK_ESCAPE, 0}, "\x1b"},
      // Ctrl with a letter, Ctrl-C too: at INKEY it is a key.
      {{'A', 1, kCtrl}, "\x01"}, {{'C', 3, kCtrl}, "\x03"}, {{'Z', 26, kCtrl}, "\x1a"},
      // Function keys and their Shift, Ctrl and Alt forms.
      {{VK_F1, 0}, "@59"}, {{VK_F4, 0}, "@62"}, {{VK_F5, 0}, "@63"}, {{VK_F10, 0}, "@68"}, {{VK_F11, 0}, "@133"},
      {{VK_F12, 0}, "@134"}, {{VK_F1, 0, kShift}, "@84"}, {{VK_F5, 0, kCtrl}, "@98"}, {{VK_F1, 0, kAlt}, "@104"},
      {{VK_F10, 0, kAlt}, "@113"},
      // The cursor and editing keys, alone and with modifiers; Shift with an arrow is the arrow.
      {{VK_UP, 0}, "@72"}, {{VK_DOWN, 0}, "@80"}, {{VK_RIGHT, 0}, "@77"}, {{VK_LEFT, 0}, "@75"},
      {{VK_HOME, 0}, "@71"}, {{VK_END, 0}, "@79"}, {{VK_PRIOR, 0}, "@73"}, {{VK_NEXT, 0}, "@81"},
      {{VK_INSERT, 0}, "@82"}, {{VK_DELETE, 0}, "@83"}, {{VK_RIGHT, 0, kCtrl}, "@116"}, {{VK_HOME, 0, kAlt}, "@151"},
      {{VK_UP, 0, kShift}, "@72"}, {{VK_DELETE, 0, kCtrl}, "@147"},
      // Alt with a letter or digit.
      {{'X', L'x', kAlt}, "@45"}, {{'A', L'a', kAlt}, "@30"}, {{'1', L'1', kAlt}, "@120"},
      // Characters of code page 437, typed or made with AltGr, and one typed
      // with Alt and the keypad's digits, which comes as Alt is let go.
      {{0, L'\u00e9'}, "\x82"}, {{VK_OEM_7, L'\u00e4'}, "\x84"}, {{'2', L'@', kAltGr}, "@"},
      {{VK_MENU, L'\u00e9', 0, false}, "\x82"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("virtual key " + std::to_string(c.event.virtualKey) + ", character " +
                 std::to_string(c.event.character) + ", modifiers " + std::to_string(c.event.modifiers));
    KeyEventBytes translate;
    const std::string bytes = translate.of(recordOf(c.event));
    ASSERT_FALSE(bytes.empty());
    const std::optional<preview::TerminalKey> key = keyOf(bytes);
    ASSERT_TRUE(key) << preview::spelledBytes(bytes);
    EXPECT_EQ(key->kind, preview::TerminalKey::Kind::kKey) << preview::spelledBytes(bytes);
    EXPECT_EQ(key->stored, c.stored) << preview::spelledBytes(bytes);
    EXPECT_EQ(key->length, bytes.size()) << preview::spelledBytes(bytes);
  }
}

TEST(KeyEventBytes, CtrlSpaceLeavesAsOnATerminal) {
  // Windows gives Ctrl-Space as the space bar with Ctrl; Wine's console on a
  // terminal gives the terminal's NUL as Ctrl-Shift-2, with no character.
  for (const Event& event : {Event{VK_SPACE, L' ', kCtrl}, Event{'2', 0, kCtrl | kShift}}) {
    KeyEventBytes translate;
    const std::optional<preview::TerminalKey> key = keyOf(translate.of(recordOf(event)));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->kind, preview::TerminalKey::Kind::kLeave);
  }
}

TEST(KeyEventBytes, KeysLetGoModifiersAloneAndKeysNoTerminalSendsAreNothing) {
  const std::vector<Event> nothing = {
      {'A', L'a', 0, false}, {VK_SHIFT, 0, kShift}, {VK_CONTROL, 0, kCtrl}, {VK_MENU, 0, kAlt},
      {VK_CAPITAL, 0},       {VK_TAB, L'\t', kCtrl}, {VK_F13, 0},          {0, 0},
  };
  for (const Event& event : nothing) {
    SCOPED_TRACE("virtual key " + std::to_string(event.virtualKey));
    KeyEventBytes translate;
    EXPECT_EQ(translate.of(recordOf(event)), "");
  }
}

TEST(KeyEventBytes, ACharacterInTwoHalvesComesWhole) {
  KeyEventBytes translate;
  EXPECT_EQ(translate.of(recordOf({0, 0xD83D})), "");
  EXPECT_EQ(translate.of(recordOf({0, 0xDE00})), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace tolva
