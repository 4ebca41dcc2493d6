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
  kUnknownName,     // a bare name that is no command, program or menu
  kMenuName,        // a menu started by a name DOS cannot take
  // What 4DOS does with the batch program's commands.
  kUnknownCommand,  // a command 4DOS does not know (drawbox-1, ELSE without IFF)
  kNoEqc,           // EQC, which this 4DOS does not have
  kLeadingComma,    // a comma that starts a scrput text, which 4DOS drops
  kLongCommand,     // a command longer than 511 bytes after %-expansion
  kLongLine,        // a line longer than the 511 bytes 4DOS reads as one
  kUnreadCondition, // a condition the preview cannot work out
  kRedirection,     // < or > in a shown text
  kPipe,            // | in a shown text
  kCaret,           // ^ in a shown text
  kBackQuote,       // a back-quote with no other to close it
  kLabelNotFound,   // a GOTO to no such label
  kBadColour,       // a colour word 4DOS refuses
  kColourMisread,   // a colour word read as another colour (Grey is green)
  kColourRunOn,     // colour words running on into a text
  kOffScreen,       // a row or column off the screen
  kBadArguments,    // words a command refuses: too few, no number, no style
  kPastTheEdge,     // a text running past column 79
  kDosValue,        // a variable or function only the DOS machine knows
  kPercentSign,     // a percent sign 4DOS drops
  kBoxTooWide,      // a text too wide for the box to fit the screen
  kTextCut,         // a choice's text cut at 80 characters
  kTooLarge,        // a batch program of 64K or more
  kNeverWaits,      // a batch program that waits for no key
  kTooManyCommands, // a run the preview stops: too many commands before a key
  kUtf8,            // UTF-8 text where code page 437 is read
  kByteOrderMark,   // a UTF-8 byte-order mark
  // The keys.
  kNoSuchKey,       // a key no key press gives
  kKeyTakenFirst,   // a key an earlier test takes first (case is ignored)
  kKeyNotInList,    // a key INKEY's /K list does not take
  kChoicesUnread,   // more choices than the preview reads
  // The DOS drives.
  kDriveNotMounted, // a drive letter --drive does not give
  kNoSuchFolder,    // a folder that is not on the drive
  kNoSuchProgram,   // a program or batch program that is not there
  kNoSuchFile,      // a file a command names (copy, del) that is not there
  kOffTheDrives,    // a menu outside the folders --drive gives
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
  bool refusal = false;  // why tolva refuses a description: an error, never allowed
};

// Every code but kNone, in the order of the enum.
std::span<const WarningCodeRow> warningCodes();

// The code's name, as the brackets show it; empty for kNone.
std::string_view warningCodeName(WarningCode code);

// The code of that name, if there is one.
std::optional<WarningCode> warningCodeNamed(std::string_view name);

// Whether a code is one of tolva's refusals.
bool isRefusalCode(WarningCode code);

}  // namespace tolva::preview
