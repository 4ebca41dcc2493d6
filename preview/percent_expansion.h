// %-expansion of one command just before it runs: "%%" gives "%", %name
// gives the variable's value (empty when it is not set), a "%" that starts
// no name vanishes, and nothing inside back-quotes is touched.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tolva::preview {

// Batch variables by upper-cased name.
using Variables = std::map<std::string, std::string>;

// Expands command; batchName is what %0 gives.
std::string expandPercents(std::string_view command, const Variables& variables, std::string_view batchName = {});

// What the text shows when its percent signs mean nothing but "%%" for "%":
// what the author of a menu text most likely meant.
std::string withDoubledPercentsUndone(std::string_view text);

}  // namespace tolva::preview
