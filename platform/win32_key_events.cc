#include "platform/win32_key_events.h"

#include <array>
#include <string_view>

namespace tolva {
namespace {

constexpr std::string_view kEscape = "\x1b";

// The keys a terminal sends as "ESC [ x" (with modifiers "ESC [ 1 ; m x"),
// by their last byte, and those it sends as "ESC [ n ~" ("ESC [ n ; m ~").
struct SequenceKey {
  WORD virtualKey;
  char last;
  int number;  // 0 for the keys of "ESC [ x"
};
constexpr std::array<SequenceKey, 22> kSequenceKeys = {{
    {VK_UP, 'A', 0},     {VK_DOWN, 'B', 0},   {VK_RIGHT, 'C', 0},  {VK_LEFT, 'D', 0},    {VK_HOME, 'H', 0},
    {VK_END, 'F', 0},    {VK_INSERT, '~', 2}, {VK_DELETE, '~', 3}, {VK_PRIOR, '~', 5},   {VK_NEXT, '~', 6},
    {VK_F1, '~', 11},    {VK_F2, '~', 12},    {VK_F3, '~', 13},    {VK_F4, '~', 14},     {VK_F5, '~', 15},
    {VK_F6, '~', 17},    {VK_F7, '~', 18},    {VK_F8, '~', 19},    {VK_F9, '~', 20},     {VK_F10, '~', 21},
    {VK_F11, '~', 23},   {VK_F12, '~', 24},
}};

bool isShift(DWORD state) { return (state & SHIFT_PRESSED) != 0; }
bool isCtrl(DWORD state) { return (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0; }
bool isAlt(DWORD state) { return (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0; }

// xterm's modifier parameter: 1, plus 1 for Shift, 2 for Alt, 4 for Ctrl.
int modifierParameter(DWORD state) {
  return 1 + (isShift(state) ? 1 : 0) + (isAlt(state) ? 2 : 0) + (isCtrl(state) ? 4 : 0);
}

std::string sequenceOf(const SequenceKey& key, DWORD state) {
  const int modifiers = modifierParameter(state);
  std::string bytes = "\x1b[";
  if (key.number != 0) {
    bytes += std::to_string(key.number);
    if (modifiers > 1) bytes += ";" + std::to_string(modifiers);
  } else if (modifiers > 1) {
    bytes += "1;" + std::to_string(modifiers);
  }
  return bytes + key.last;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Alt with a letter, a digit, - or = is sent as ESC and the key; with any
// other character, a terminal's ESC and the character would read as Esc
// and then the character, so the character goes alone.
bool altTakes(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' || c == L'=';
}

// Ctrl-Space, and Ctrl-@ (Ctrl with the key of @, which the console gives
// no character), as a terminal sends them: NUL.
bool isCtrlSpace(const KEY_EVENT_RECORD& key) {
  if (!isCtrl(key.dwControlKeyState)) return false;
  return key.wVirtualKeyCode == VK_SPACE || (key.uChar.UnicodeChar == 0 && key.wVirtualKeyCode == '2');
}

}  // namespace

std::string KeyEventBytes::of(const KEY_EVENT_RECORD& key) {
  const wchar_t c = key.uChar.UnicodeChar;
  const DWORD state = key.dwControlKeyState;
  if (!key.bKeyDown) {
    if (key.wVirtualKeyCode != VK_MENU || c == 0) return {};
  } else {
    if (isCtrlSpace(key)) return std::string(1, '\0');
    for (const SequenceKey& sequence : kSequenceKeys) {
      if (sequence.virtualKey == key.wVirtualKeyCode) return sequenceOf(sequence, state);
    }
    switch (key.wVirtualKeyCode) {
      case VK_ESCAPE:
        return std::string(kEscape);
      case VK_RETURN:
        return isCtrl(state) ? "\n" : "\r";  // Ctrl-Enter is the PC's line feed
      case VK_TAB:
        if (isShift(state)) return "\x1b[Z";
        return isCtrl(state) || isAlt(state) ? std::string() : "\t";
      default:
        break;
    }
  }
  if (c == 0) return {};
  if (c >= 0xD800 && c < 0xDC00) {
    highSurrogate_ = c;
    return {};
  }
  std::string bytes;
  if (c >= 0xDC00 && c < 0xE000) {
    if (highSurrogate_ == 0) return {};
    appendUtf8(bytes, 0x10000 + ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10) + (c - 0xDC00));
    highSurrogate_ = 0;
    return bytes;
  }
  // AltGr, which some keyboards need for @, { or a currency sign, is Ctrl
  // and Alt together: its character goes as it is.
  if (key.bKeyDown && isAlt(state) && !isCtrl(state) && altTakes(c)) bytes = kEscape;
  appendUtf8(bytes, c);
  return bytes;
}

}  // namespace tolva
