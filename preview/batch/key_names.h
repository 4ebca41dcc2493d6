// Keys as INKEY stores them: a key with an ASCII code of 1-255 as that one
// character, an extended key as "@" and its decimal scan code ("@59" is F1),
// and Enter as "@28". One table of every key press with its name ("F1",
// "Enter", "Esc", "Ctrl-A", "Alt-X", "Shift-F1", "a", ...): --key reads the
// names, and the key table and the warnings show them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolva::preview {

// A key press: its name, and what INKEY stores for it.
struct KeyPress {
  std::string name;
  std::string stored;
};

// Every key press, one for each value INKEY can store, by that value's name.
const std::vector<KeyPress>& allKeyPresses();

// What INKEY stores for a key given on the command line: one character (a
// byte, or the UTF-8 of a code page 437 character), "@n" as INKEY stores
// it, or a key name in any case. Empty when no key press gives it.
std::optional<std::string> storedValueOfKey(std::string_view key);

// Whether some key press makes INKEY store exactly value.
bool keyPressCanGive(std::string_view value);

// The name of the key press that stores value ("F1", "Enter", "Esc",
// "Space", "Ctrl-B", or the character itself); value itself when no key
// press stores it.
std::string keyDisplayName(std::string_view value);

// For a key that no key press stores, what was most likely meant and how
// to write it ("F1 is stored as @59: write @59"); empty when nothing is known.
std::string keyFix(std::string_view value);

}  // namespace tolva::preview
