#include "preview/live/terminal_keys.h"

#include <array>
#include <vector>

#include "platform/ascii_text.h"
#include "preview/batch/key_names.h"

namespace tolva::preview {
namespace {

constexpr char kEscape = 27;
constexpr char kDeleteByte = 127;

// The keys of "ESC [ n ~", by n.
struct NumberedKey {
  int number;
  std::string_view name;
};
constexpr std::array<NumberedKey, 20> kTildeKeys = {{
    {1, "Home"}, {2, "Ins"},  {3, "Del"},  {4, "End"},  {5, "PgUp"}, {6, "PgDn"}, {7, "Home"},
    {8, "End"},  {11, "F1"},  {12, "F2"},  {13, "F3"},  {14, "F4"},  {15, "F5"},  {17, "F6"},
    {18, "F7"},  {19, "F8"},  {20, "F9"},  {21, "F10"}, {23, "F11"}, {24, "F12"},
}};

// The keys of "ESC [ x" and "ESC O x", by their last byte x.
std::string_view letterKey(char last) {
  switch (last) {
    case 'A': return "Up";
    case 'B': return "Down";
    case 'C': return "Right";
    case 'D': return "Left";
    case 'H': return "Home";
    case 'F': return "End";
    case 'P': return "F1";
    case 'Q': return "F2";
    case 'R': return "F3";
    case 'S': return "F4";
    default: return {};
  }
}

TerminalKey keyOf(std::string_view name, std::size_t length) {
  const std::optional<std::string> stored = storedValueOfKey(name);
  if (!stored) return {TerminalKey::Kind::kNoPcKey, {}, length};
  return {TerminalKey::Kind::kKey, *stored, length};
}

// A key with the modifiers of xterm's parameter (1 + Shift 1, Alt 2, Ctrl
// 4). A PC keyboard gives one modified form of a key: Alt before Ctrl before
// Shift, and the key alone where it has no form with that modifier (Shift
// with an arrow is the arrow).
TerminalKey modifiedKey(std::string_view name, int modifiers, std::size_t length) {
  const int bits = modifiers > 1 ? modifiers - 1 : 0;
  std::vector<std::string> names;
  if ((bits & 2) != 0) names.push_back("Alt-" + std::string(name));
  if ((bits & 4) != 0) names.push_back("Ctrl-" + std::string(name));
  if ((bits & 1) != 0) names.push_back("Shift-" + std::string(name));
  for (const std::string& modified : names) {
    if (storedValueOfKey(modified)) return keyOf(modified, length);
  }
  return keyOf(name, length);
}

// "ESC [ params final": CSI sequences. bytes starts with ESC [.
std::optional<TerminalKey> csiKey(std::string_view bytes, bool moreMayCome) {
  // The Linux console's F1-F5: ESC [ [ A .. ESC [ [ E.
  if (bytes.size() >= 3 && bytes[2] == '[') {
    if (bytes.size() == 3) return moreMayCome ? std::nullopt : std::optional(keyOf("Alt-[", 3));
    if (bytes[3] >= 'A' && bytes[3] <= 'E') return keyOf("F" + std::to_string(bytes[3] - 'A' + 1), 4);
    return TerminalKey{TerminalKey::Kind::kNoPcKey, {}, 4};
  }
  std::size_t end = 2;
  while (end < bytes.size() && (isAsciiDigit(bytes[end]) || bytes[end] == ';')) ++end;
  if (end == bytes.size()) {
    if (moreMayCome) return std::nullopt;
    return TerminalKey{TerminalKey::Kind::kNoPcKey, {}, end};
  }
  const char last = bytes[end];
  const std::size_t length = end + 1;
  const std::string_view parameters = bytes.substr(2, end - 2);
  const std::size_t semicolon = parameters.find(';');
  const int number = wholeNumber(parameters.substr(0, semicolon)).value_or(1);
  const int modifiers =
      semicolon == std::string_view::npos ? 1 : wholeNumber(parameters.substr(semicolon + 1)).value_or(1);
  if (last == '~') {
    for (const NumberedKey& key : kTildeKeys) {
      if (key.number == number) return modifiedKey(key.name, modifiers, length);
    }
    return TerminalKey{TerminalKey::Kind::kNoPcKey, {}, length};
  }
  if (last == 'Z') return keyOf("Shift-Tab", length);
  if (const std::string_view name = letterKey(last); !name.empty()) return modifiedKey(name, modifiers, length);
  return TerminalKey{TerminalKey::Kind::kNoPcKey, {}, length};
}

// "ESC O x": the keys of a terminal in application mode.
std::optional<TerminalKey> ss3Key(std::string_view bytes, bool moreMayCome) {
  if (bytes.size() == 2) return moreMayCome ? std::nullopt : std::optional(keyOf("Alt-O", 2));
  std::size_t end = 2;
  while (end < bytes.size() && isAsciiDigit(bytes[end])) ++end;
  if (end == bytes.size()) {
    if (moreMayCome) return std::nullopt;
    return TerminalKey{TerminalKey::Kind::kNoPcKey, {}, end};
  }
  const int modifiers = wholeNumber(bytes.substr(2, end - 2)).value_or(1);
  if (bytes[end] == 'M') return keyOf("Enter", end + 1);
  if (const std::string_view name = letterKey(bytes[end]); !name.empty()) return modifiedKey(name, modifiers, end + 1);
  return TerminalKey{TerminalKey::Kind::kNoPcKey, {}, end + 1};
}

std::optional<TerminalKey> escapeKey(std::string_view bytes, bool moreMayCome) {
  if (bytes.size() == 1) return moreMayCome ? std::nullopt : std::optional(keyOf("Esc", 1));
  if (bytes[1] == '[') return csiKey(bytes, moreMayCome);
  if (bytes[1] == 'O') return ss3Key(bytes, moreMayCome);
  // Alt with a letter or digit, as a terminal sends it: ESC and the key.
  const char next = bytes[1];
  if (isAsciiLetter(next) || isAsciiDigit(next) || next == '-' || next == '=') {
    return keyOf("Alt-" + std::string(1, raisedAscii(next)), 2);
  }
  return keyOf("Esc", 1);
}

// How many bytes the UTF-8 character that starts with lead takes.
std::size_t utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::optional<TerminalKey> firstTerminalKey(std::string_view bytes, bool moreMayCome) {
  if (bytes.empty()) return std::nullopt;
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first == 0) return TerminalKey{TerminalKey::Kind::kLeave, {}, 1};
  if (first == kEscape) return escapeKey(bytes, moreMayCome);
  // Enter sends CR; Backspace sends DEL on most terminals and BS on others.
  if (first == '\r') return keyOf("Enter", 1);
  if (first == kDeleteByte || first == '\b') return keyOf("Backspace", 1);
  if (first < 0x80) return TerminalKey{TerminalKey::Kind::kKey, std::string(1, bytes[0]), 1};
  const std::size_t length = utf8Length(first);
  if (bytes.size() < length) {
    if (moreMayCome) return std::nullopt;
    return TerminalKey{TerminalKey::Kind::kNoPcKey, {}, bytes.size()};
  }
  // A character of code page 437 typed as UTF-8 is that byte, as when it
  // is typed on a PC with Alt and its code.
  return keyOf(bytes.substr(0, length), length);
}

std::string spelledBytes(std::string_view bytes) {
  std::string spelled;
  for (const char byte : bytes) {
    if (!spelled.empty()) spelled += ' ';
    const auto code = static_cast<unsigned char>(byte);
    if (code == kEscape) {
      spelled += "ESC";
    } else if (code > ' ' && code < kDeleteByte) {
      spelled += byte;
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      spelled += "0x";
      spelled += kHex[code >> 4];
      spelled += kHex[code & 15];
    }
  }
  return spelled;
}

}  // namespace tolva::preview
