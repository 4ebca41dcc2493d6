// %-expansion of one command just before it runs: "%%" gives "%", %name
// gives the variable's value (empty when it is not set), a "%" that starts
// no name vanishes (but before a double quote), %@name[...] gives a variable function's result, and
// nothing inside back-quotes is touched.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tolva::preview {

// Batch variables by upper-cased name.
using Variables = std::map<std::string, std::string>;

// What an expansion met that 4DOS may show otherwise than the preview can:
// the preview shows nothing for each of these.
struct ExpansionNote {
  enum class Kind {
    kDroppedPercent,    // a "%" that starts no name: 4DOS drops it too
    kArgument,          // %1 to %9: a menu runs with no arguments
    kUnsetVariable,     // %name the program has not set: the DOS machine's
                        // environment may hold it (PATH, COMSPEC, ...)
    kInternalVariable,  // %_name or %?: 4DOS's own value (date, exit code)
    kUnknownFunction    // %@name[...] that the preview does not evaluate
  };
  Kind kind;
  std::string name;  // the variable or function, upper-cased; empty for a dropped "%"

  bool operator==(const ExpansionNote&) const = default;
};

struct Expansion {
  std::string text;
  std::vector<ExpansionNote> notes;  // in order, each once
};

// Expands command; batchName is what %0 gives. The variable functions the
// preview evaluates, as 4DOS does: @UPPER[s], @LOWER[s], @LEN[s],
// @ASCII[s] (the codes of its characters, blank-separated), @CHAR[n ...],
// @LEFT[n,s], @RIGHT[n,s], @SUBSTR[s,start,length], @INSTR[start,length,s],
// @INDEX[s,t], @TRIM[s] and @REPEAT[c,n]; their arguments are expanded first.
Expansion expandPercentsNoting(std::string_view command, const Variables& variables,
                               std::string_view batchName = {});
std::string expandPercents(std::string_view command, const Variables& variables, std::string_view batchName = {});
// The command as the preview tells what 4DOS runs: expanded, but with each
// value only the DOS machine knows (%PATH%, %_date, an unknown function)
// left as written, as the preview cannot know what 4DOS puts there.
std::string expandPercentsAsTold(std::string_view command, const Variables& variables,
                                 std::string_view batchName = {});

// What the text shows when its percent signs mean nothing but "%%" for "%":
// what the author of a menu text most likely meant.
std::string withDoubledPercentsUndone(std::string_view text);

}  // namespace tolva::preview
