/*
 * Translates between the names of keys and the values they are stored as: one character for an
 * ordinary key, "@" and a decimal code for an extended one. storedValueOfKey goes from name to
 * value, keyDisplayName goes back, and keyPressCanGive tests whether a key press could give a
 * value. All three look in the same table of extended keys, so a row added there reaches each of
 * them.
 */
#include "preview/key_names.h"

#include <array>
#include <vector>

#include "platform/ascii_text.h"
#include "preview/command_words.h"

namespace tolva::preview {
namespace {

struct NamedCode {
  std::string_view name;
  int code;
};

struct ExtendedKey {
  std::string name;
  int code;
};

// Extended keys and their scan codes, as the PC keyboard services give them.
const std::vector<ExtendedKey>& extendedKeys() {
  // Built on the first call and kept for the rest of the run, so the pointers extendedByCode
  // returns stay valid.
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
    // Each set counts on from its F1: Shift-F3 is 84 + 3 - 1 = 86. F11 and F12 lie outside these
    // runs and have rows above.
    constexpr int kFirstCodes[4] = {59, 84, 94, 104};
    for (int set = 0; set < 4; ++set) {
      for (int f = 1; f <= 10; ++f) table.push_back({std::string(prefixes[set]) + "F" + std::to_string(f), kFirstCodes[set] + f - 1});
    }
    // Alt with a letter gives that letter's scan code; Alt with a digit,
    // "-" or "=" gives 120-131.
    const std::string_view letterRows[3] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    // Codes run on along a keyboard row but jump between rows: Alt-D, third in its row, is 30 + 2
    // = 32.
    constexpr int kRowStarts[3] = {16, 30, 44};
    for (int row = 0; row < 3; ++row) {
      for (std::size_t i = 0; i < letterRows[row].size(); ++i) {
        table.push_back({std::string("Alt-") + letterRows[row][i], kRowStarts[row] + static_cast<int>(i)});
      }
    }
    const std::string_view digits = "1234567890-=";
    for (std::size_t i = 0; i < digits.size(); ++i) {
      table.push_back({std::string("Alt-") + digits[i], 120 + static_cast<int>(i)});
    }
    return table;
  }();
  return keys;
}

// Characters with names of their own.
constexpr std::array<NamedCode, 4> kNamedCharacters = {{{"Esc", 27}, {"Tab", 9}, {"Backspace", 8}, {"Space", 32}}};
constexpr int kCtrlC = 3;

// Null when no key has the code. No two rows share a code, so the first match is the only one.
const ExtendedKey* extendedByCode(int code) {
  for (const ExtendedKey& key : extendedKeys()) {
    if (key.code == code) return &key;
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> storedValueOfKey(std::string_view key) {
  if (key.size() == 1) {
    if (key[0] == kCtrlC || key[0] == '\0') return std::nullopt;
    return std::string(key);
  }
  if (key.size() > 1 && key[0] == '@') {
    const auto code = wholeNumber(key.substr(1));
    // A code in range needs no name: @200 is accepted here, though keyPressCanGive refuses it.
    if (!code || *code < 1 || *code > 255) return std::nullopt;
    return "@" + std::to_string(*code);
  }
  for (const NamedCode& named : kNamedCharacters) {
    if (equalIgnoringCase(key, named.name)) return std::string(1, static_cast<char>(named.code));
  }
  for (const ExtendedKey& extended : extendedKeys()) {
    if (equalIgnoringCase(key, extended.name)) return "@" + std::to_string(extended.code);
  }
  // Longer names such as Ctrl-Up have matched above. This takes Ctrl with one letter of either
  // case: ctrl-b gives character 2. Ctrl-C and anything but a letter end in nullopt.
  if (key.size() == 6 && equalIgnoringCase(key.substr(0, 5), "ctrl-")) {
    const char letter = key[5];
    int code = 0;
    if (isAsciiLetter(letter)) code = raisedAscii(letter) - 'A' + 1;
    if (code != 0 && code != kCtrlC) return std::string(1, static_cast<char>(code));
  }
  return std::nullopt;
}

bool keyPressCanGive(std::string_view value) {
  if (value.size() == 1) {
    // Ctrl-C asks to cancel the batch file, and Enter is stored as @28.
    const auto code = static_cast<unsigned char>(value[0]);
    return code != 0 && code != kCtrlC && code != '\r';
  }
  if (value.size() > 1 && value[0] == '@') {
    const auto code = wholeNumber(value.substr(1));
    // The digits must be written just as storedValueOfKey writes them: @28 is Enter, but @028 is
    // refused.
    return code && extendedByCode(*code) != nullptr && value.substr(1) == std::to_string(*code);
  }
  return false;
}

std::string keyDisplayName(std::string_view value) {
  if (value.size() == 1) {
    const auto code = static_cast<unsigned char>(value[0]);
    // These names go first because some of their codes are also Ctrl letters: 9 is shown as Tab,
    // not Ctrl-I.
    for (const NamedCode& named : kNamedCharacters) {
      if (named.code == code) return std::string(named.name);
    }
    if (code >= 1 && code <= 26) return std::string("Ctrl-") + static_cast<char>('A' + code - 1);
    return std::string(value);
  }
  if (value.size() > 1 && value[0] == '@') {
    const auto code = wholeNumber(value.substr(1));
    if (code) {
      if (const ExtendedKey* key = extendedByCode(*code)) return key->name;
    }
  }
  // A value without a name, such as @200, is shown as it stands.
  return std::string(value);
}

}  // namespace tolva::preview
