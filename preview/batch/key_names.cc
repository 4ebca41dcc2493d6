/*
 * Translates between key names and the values INKEY stores, and words the advice for a value no
 * key gives. Two tables feed it, extended keys by scan code and characters with names of their
 * own, and allKeyPresses joins them into one list. Names become values in storedValueOfKey, which
 * searches that list before trying other spellings; values become names in keyDisplayName, once
 * keyPressCanGive accepts them. keyFix uses both directions. The lists are built on first use and
 * not changed afterwards, so references and pointers into them stay valid.
 */
#include "preview/batch/key_names.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/ascii_text.h"
#include "preview/batch/command_words.h"
#include "preview/screen/cp437.h"

namespace tolva::preview {
namespace {

// The name is a view of a string literal, which lets the tables below be constexpr.
struct NamedCode {
  std::string_view name;
  int code;
};

// Owns its name, unlike NamedCode, because names such as "Shift-F1" are put together at run time.
struct ExtendedKey {
  std::string name;
  int code;
};

// Extended keys and their scan codes, as the PC keyboard services give them.
const std::vector<ExtendedKey>& extendedKeys() {
  static const std::vector<ExtendedKey> keys = [] {
    std::vector<ExtendedKey> table = {
        {"Enter", 28},     {"Shift-Tab", 15},  {"Home", 71},       {"Up", 72},         {"PgUp", 73},
        {"Left", 75},      {"Right", 77},      {"End", 79},        {"Down", 80},       {"PgDn", 81},
        {"Ins", 82},       {"Del", 83},        {"Ctrl-PrtSc", 114}, {"Ctrl-Left", 115}, {"Ctrl-Right", 116},
        {"Ctrl-End", 117}, {"Ctrl-PgDn", 118}, {"Ctrl-Home", 119}, {"Ctrl-PgUp", 132}, {"F11", 133},
        {"F12", 134},      {"Shift-F11", 135}, {"Shift-F12", 136}, {"Ctrl-F11", 137},  {"Ctrl-F12", 138},
        {"Alt-F11", 139},  {"Alt-F12", 140},   {"Ctrl-Up", 141},   {"Ctrl-Down", 145}, {"Ctrl-Ins", 146},
        {"Ctrl-Del", 147}, {"Alt-Home", 151},  {"Alt-Up", 152},    {"Alt-PgUp", 153},  {"Alt-Left", 155},
        {"Alt-Right", 157}, {"Alt-End", 159},  {"Alt-Down", 160},  {"Alt-PgDn", 161},  {"Alt-Ins", 162},
        {"Alt-Del", 163},
    };
    // F1-F10 alone and with Shift, Ctrl and Alt.
    const char* prefixes[4] = {"", "Shift-", "Ctrl-", "Alt-"};
    // The codes of F1 in each set; the other nine follow in order, so Ctrl-F10 is 94 + 10 - 1 =
    // 103.
    constexpr int kFirstCodes[4] = {59, 84, 94, 104};
    for (int set = 0; set < 4; ++set) {
      for (int f = 1; f <= 10; ++f) table.push_back({std::string(prefixes[set]) + "F" + std::to_string(f), kFirstCodes[set] + f - 1});
    }
    // Alt with a letter gives that letter's scan code; Alt with a digit,
    // "-" or "=" gives 120-131.
    const std::string_view letterRows[3] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    // The codes of Alt-Q, Alt-A and Alt-Z. Letters must stay in keyboard order, as the index is
    // added to the start: Alt-X is 44 + 1 = 45.
    constexpr int kRowStarts[3] = {16, 30, 44};
    for (int row = 0; row < 3; ++row) {
      for (std::size_t i = 0; i < letterRows[row].size(); ++i) {
        table.push_back({std::string("Alt-") + letterRows[row][i], kRowStarts[row] + static_cast<int>(i)});
      }
    }
    // The order gives the codes, with 0 after 9: Alt-1 is 120, Alt-0 is 129 and Alt-= is 131.
    const std::string_view digits = "1234567890-=";
    for (std::size_t i = 0; i < digits.size(); ++i) {
      table.push_back({std::string("Alt-") + digits[i], 120 + static_cast<int>(i)});
    }
    return table;
  }();
  return keys;
}

// Characters with names of their own; Ctrl with a letter names 1-26.
constexpr std::array<NamedCode, 10> kNamedCharacters = {{{"Esc", 27},
                                                         {"Tab", 9},
                                                         {"Backspace", 8},
                                                         {"Space", 32},
                                                         {"Ctrl-Backspace", 127},
                                                         {"Ctrl-[", 27},
                                                         {"Ctrl-\\", 28},
                                                         {"Ctrl-]", 29},
                                                         {"Ctrl-6", 30},
                                                         {"Ctrl--", 31}}};
constexpr char kCarriageReturn = '\r';  // Enter is stored as @28, not as this
// Keys that give a character, by their scan codes: the code is not what
// INKEY stores for them.
constexpr std::array<NamedCode, 15> kCharacterScanCodes = {{{"Esc", 1},
                                                            {"1", 2},
                                                            {"2", 3},
                                                            {"3", 4},
                                                            {"4", 5},
                                                            {"5", 6},
                                                            {"6", 7},
                                                            {"7", 8},
                                                            {"8", 9},
                                                            {"9", 10},
                                                            {"0", 11},
                                                            {"-", 12},
                                                            {"=", 13},
                                                            {"Backspace", 14},
                                                            {"Space", 57}}};

// A key code in decimal: digits only.
std::optional<int> decimal(std::string_view digits) {
  // Leading zeros pass, so "059" gives 59; keyFix relies on this to recognise a code written with
  // them.
  if (digits.empty() || digits.size() > 5 || digits[0] == '-') return std::nullopt;
  return wholeNumber(digits);
}

// Null when no extended key has the code. No code occurs twice in the table, so the first match is
// the only one.
const ExtendedKey* extendedByCode(int code) {
  for (const ExtendedKey& key : extendedKeys()) {
    if (key.code == code) return &key;
  }
  return nullptr;
}

// The name of a stored character: its own name, Ctrl and a letter, the
// character itself (a code page 437 byte, as all text of the preview until
// it is shown), or the Alt and keypad digits that type it.
std::string characterName(unsigned char code) {
  // Searched before the Ctrl rule, so 9 is called Tab and not Ctrl-I. The first entry wins for a
  // shared code: 27 is Esc, not Ctrl-[.
  for (const NamedCode& named : kNamedCharacters) {
    if (named.code == code) return std::string(named.name);
  }
  if (code >= 1 && code <= 26) return std::string("Ctrl-") + static_cast<char>('A' + code - 1);
  if (code == 255) return "Alt-255";  // shows as a blank
  return std::string(1, static_cast<char>(code));
}

// The code page 437 byte of a text that is one UTF-8 character.
std::optional<unsigned char> cp437ByteOfUtf8(std::string_view text) {
  if (!looksLikeUtf8(text)) return std::nullopt;
  const std::optional<std::string> bytes = cp437OfUtf8(text);
  // A key name such as "Home" converts to more than one byte and is refused here, so the caller
  // goes on to look it up as a name. Refusing "?" does not lose the question mark key:
  // storedValueOfKey takes one-byte keys before it calls this.
  if (!bytes || bytes->size() != 1 || *bytes == "?") return std::nullopt;
  return static_cast<unsigned char>((*bytes)[0]);
}

// Enter has its entry among the extended keys, so leaving out the carriage return keeps it from
// being listed twice.
bool canBeStored(unsigned char code) { return code != 0 && code != kCarriageReturn; }

}  // namespace

const std::vector<KeyPress>& allKeyPresses() {
  static const std::vector<KeyPress> presses = [] {
    // The keys people press most come first: printable characters, then
    // the extended keys, then control characters and the rest.
    std::vector<KeyPress> all;
    auto addCharacters = [&](int first, int last) {
      // Counts in an int: an unsigned char would wrap from 255 to 0 and the loop up to 255 would
      // not end.
      for (int code = first; code <= last; ++code) {
        const auto byte = static_cast<unsigned char>(code);
        if (canBeStored(byte)) all.push_back({characterName(byte), std::string(1, static_cast<char>(byte))});
      }
    };
    addCharacters(33, 126);
    addCharacters(32, 32);
    // A copy, so that sorting by code leaves the shared table as it is.
    std::vector<ExtendedKey> extended = extendedKeys();
    std::sort(extended.begin(), extended.end(), [](const auto& a, const auto& b) { return a.code < b.code; });
    for (const ExtendedKey& key : extended) all.push_back({key.name, '@' + std::to_string(key.code)});
    addCharacters(1, 31);
    addCharacters(127, 255);
    return all;
  }();
  return presses;
}

std::optional<std::string> storedValueOfKey(std::string_view key) {
  // Must come before the search by name, which ignores case: "a" and "A" are different stored
  // characters. A lone "@" is taken here too, as a character and not as the start of a code.
  if (key.size() == 1) {
    if (!canBeStored(static_cast<unsigned char>(key[0]))) return std::nullopt;
    return std::string(key);
  }
  if (const auto byte = cp437ByteOfUtf8(key)) return std::string(1, static_cast<char>(*byte));
  if (key.size() > 1 && key[0] == '@') {
    // Accepts just the exact form INKEY stores: "@59" is returned unchanged, while "@059" and the
    // unused "@200" give nothing.
    if (!keyPressCanGive(key)) return std::nullopt;
    return std::string(key);
  }
  for (const KeyPress& press : allKeyPresses()) {
    if (equalIgnoringCase(key, press.name)) return press.stored;
  }
  // Needed for Ctrl-[, which the list above shows under the name Esc.
  for (const NamedCode& named : kNamedCharacters) {
    if (equalIgnoringCase(key, named.name)) return std::string(1, static_cast<char>(named.code));
  }
  // Reached by Ctrl-H and Ctrl-I, since the list names 8 and 9 Backspace and Tab.
  if (key.size() == 6 && equalIgnoringCase(key.substr(0, 5), "ctrl-")) {
    // Setting bit 0x20 makes a capital letter small: "H" becomes "h", and 'h' - 'a' + 1 is 8.
    const char letter = static_cast<char>(key[5] | 0x20);
    if (letter >= 'a' && letter <= 'z') return std::string(1, static_cast<char>(letter - 'a' + 1));
  }
  if (key.size() > 4 && equalIgnoringCase(key.substr(0, 4), "alt-")) {
    // Alt and a character's code on the keypad.
    const auto code = decimal(key.substr(4));
    // Alt-1 to Alt-9 were already found as extended keys. From 128 up the number is the character
    // itself, so "Alt-130" gives byte 130; "Alt-65" gives nothing.
    if (code && *code >= 128 && *code <= 255) return std::string(1, static_cast<char>(*code));
  }
  return std::nullopt;
}

bool keyPressCanGive(std::string_view value) {
  if (value.size() == 1) return canBeStored(static_cast<unsigned char>(value[0]));
  if (value.size() > 1 && value[0] == '@') {
    const auto code = wholeNumber(value.substr(1));
    // Comparing with the number written out again refuses other spellings of a known code, such as
    // leading zeros.
    return code && extendedByCode(*code) != nullptr && value.substr(1) == std::to_string(*code);
  }
  return false;
}

std::string keyDisplayName(std::string_view value) {
  if (!keyPressCanGive(value)) return std::string(value);
  if (value.size() == 1) return characterName(static_cast<unsigned char>(value[0]));
  // Both dereferences rely on the check above: the code is in the table, and its plain spelling
  // has at most three digits, within the limit of decimal.
  return extendedByCode(*decimal(value.substr(1)))->name;
}

// Expects a value that keyPressCanGive refuses; the wording below is wrong for one that a key does
// store. The cases run from the most specific to the general sentence at the end.
std::string keyFix(std::string_view value) {
  auto character = [](unsigned char code) {
    return "the character " + std::to_string(code) + " (" + characterName(code) + ")";
  };
  // A blank cannot stand on a key line: tolva drops the blanks at both ends of each line.
  auto writeIt = [](unsigned char code) -> std::string {
    if (code == ' ') {
      return "write \" \" in the key test (a description cannot give it: tolva drops the blanks at both ends of "
             "each line)";
    }
    return "write that character on the key line";
  };
  if (value.empty()) return "every key press stores a character or @ and a code, never an empty text";
  if (value == std::string_view(&kCarriageReturn, 1)) return "Enter is stored as @28: write @28";
  if (value.size() > 1 && value[0] == '@') {
    const auto code = decimal(value.substr(1));
    if (!code) return "INKEY stores @ followed by a key's code in decimal, such as @59 for F1";
    // The code is known although the value was refused, so its spelling is at fault: "@059" leads
    // to "write @59".
    if (const ExtendedKey* key = extendedByCode(*code)) {
      return key->name + " is stored as @" + std::to_string(*code) + ", without leading zeros: write @" +
             std::to_string(*code);
    }
    // For "@1" this finds Esc, whose stored character is 27, and the advice names that character.
    // None of these scan codes is also an extended key's code, so the test above does not hide
    // them.
    for (const NamedCode& scan : kCharacterScanCodes) {
      if (scan.code != *code) continue;
      const auto stored = storedValueOfKey(scan.name);
      // Each name in kCharacterScanCodes is a single printable character or stands in
      // kNamedCharacters, so a stored value is found and is one byte long.
      const auto byte = static_cast<unsigned char>((*stored)[0]);
      return std::to_string(*code) + " is the scan code of " + std::string(scan.name) + ", but 4DOS stores " +
             std::string(scan.name) + " as " + character(byte) + ": " + writeIt(byte);
    }
    return "no key has the code " + std::to_string(*code);
  }
  // The value may be a key's name where its stored form was wanted: "f1" gives "@59", and "Esc"
  // gives character 27.
  if (const auto stored = storedValueOfKey(value); stored && *stored != value) {
    // More than one byte means the "@" form, as characters are stored in one byte. The display
    // name restores the table's spelling, F1 for "f1".
    if (stored->size() > 1) return "the key " + keyDisplayName(*stored) + " is stored as " + *stored + ": write " + *stored;
    const auto byte = static_cast<unsigned char>((*stored)[0]);
    return "the key " + keyDisplayName(*stored) + " is stored as " + character(byte) + ": " + writeIt(byte);
  }
  return "a key press stores one character, or @ and a key code";
}

}  // namespace tolva::preview
