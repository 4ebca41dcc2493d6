// The kinds of warnings and errors, each known by a stable code: the code
// ends the message in brackets, --allow takes it, and the manual explains it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tolva::preview {

enum class WarningCode : std::uint8_t {
  kNone,
  // Why tolva refuses a description.
  kLineEnds,        // lines that end in LF alone
  kLineCount,       // a number of lines no menu has
  kTooManyChoices,  // more than 19 choices
  kNoChoice,        // the header lines alone
  kKeyTooLong,      // a key of more than 4 characters
  kBorderStyle,     // a border style other than 1 to 4
  kSameKey,         // two choices with one key
  kDosName,         // a name DOS cannot take
  kDriveLetter,     // a drive letter tolva cannot reach here
  kBlankInName,     // a name of two words
  // What 4DOS shows otherwise than meant in a description tolva takes.
  kEmptyTitle,      // no title
  kEmptyCommand,    // a choice that runs nothing
  kEmptyChoice,     // three empty lines read as a choice
  kInvisibleText,   // a text in its background's colour
  kTabInText,       // a tab in a shown text
  // Why a batch program is not read back to its description.
  kNotFromTolva,      // a program tolva did not write
  kNotAsTolvaWrites,  // a line tolva does not write there
  kAddedLine,         // a line added by hand
  kMissingLine,       // a line taken out by hand
  kChangedText,       // a text or a number changed by hand, so that tolva lays the menu out otherwise
  // What a draft of a description could not carry over from a menu program.
  kNotCarriedOver,
};

struct WarningCodeRow {
  WarningCode code;
  std::string_view name;
};

// Every code but kNone, in the order of the enum.
std::span<const WarningCodeRow> warningCodes();

// The code's name, as the brackets show it; empty for kNone.
std::string_view warningCodeName(WarningCode code);

// The code of that name, if there is one.
std::optional<WarningCode> warningCodeNamed(std::string_view name);

}  // namespace tolva::preview
