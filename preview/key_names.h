// Keys as INKEY stores them: a key with an ASCII code of 1-255 as that one
// character, an extended key as "@" and its decimal scan code ("@59" is F1),
// and Enter as "@28". Names for them both ways: "F1", "Enter", "Esc",
// "Ctrl-A", "Alt-X", "Shift-F1", ...
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolva::preview {

// What INKEY stores for a key given on the command line: one character,
// "@n" with a decimal code, or a key name in any case. Empty when K names no
// key (or names Ctrl-C, which cancels the batch file instead).
std::optional<std::string> storedValueOfKey(std::string_view key);

// Whether some key press makes INKEY store value, compared as "==" does
// (without regard to case).
bool keyPressCanGive(std::string_view value);

// The name to show for a stored value: "F1", "Enter", "Esc", "Space",
// "Ctrl-B", or the character itself; "@n" when the code has no name.
std::string keyDisplayName(std::string_view value);

}  // namespace tolva::preview
