/*
 * Holds the one table that ties each warning code to its printed name and says whether it is a
 * refusal. The lookups walk the table from the top and return the first match, so code to name and
 * name to code cannot drift apart.
 */
#include "preview/batch/warning_code.h"

namespace tolva::preview {
namespace {

// A row that leaves out the third value takes the default false from WarningCodeRow and is a plain
// warning. A code added to the enum needs a row here as well: without one its name comes out
// empty, it cannot be found by name, and it does not count as a refusal.
constexpr WarningCodeRow kRows[] = {
    {WarningCode::kLineEnds, "line-ends", true},
    {WarningCode::kLineCount, "line-count", true},
    {WarningCode::kTooManyChoices, "too-many-choices", true},
    {WarningCode::kNoChoice, "no-choice", true},
    {WarningCode::kKeyTooLong, "key-too-long", true},
    {WarningCode::kBorderStyle, "border-style", true},
    {WarningCode::kSameKey, "same-key", true},
    {WarningCode::kDosName, "dos-name", true},
    {WarningCode::kDriveLetter, "drive-letter", true},
    {WarningCode::kBlankInName, "blank-in-name", true},
    {WarningCode::kEmptyTitle, "empty-title"},
    {WarningCode::kEmptyCommand, "empty-command"},
    {WarningCode::kEmptyChoice, "empty-choice"},
    {WarningCode::kInvisibleText, "invisible-text"},
    {WarningCode::kTabInText, "tab-in-text"},
    {WarningCode::kUnknownName, "unknown-name"},
    {WarningCode::kMenuName, "menu-name"},
    {WarningCode::kUnknownCommand, "unknown-command"},
    {WarningCode::kNoEqc, "no-eqc"},
    {WarningCode::kLeadingComma, "leading-comma"},
    {WarningCode::kLongCommand, "long-command"},
    {WarningCode::kLongLine, "long-line"},
    {WarningCode::kUnreadCondition, "unread-condition"},
    {WarningCode::kRedirection, "redirection"},
    {WarningCode::kPipe, "pipe"},
    {WarningCode::kCaret, "caret"},
    {WarningCode::kBackQuote, "back-quote"},
    {WarningCode::kLabelNotFound, "label-not-found"},
    {WarningCode::kBadColour, "bad-colour"},
    {WarningCode::kColourMisread, "colour-misread"},
    {WarningCode::kColourRunOn, "colour-run-on"},
    {WarningCode::kOffScreen, "off-screen"},
    {WarningCode::kBadArguments, "bad-arguments"},
    {WarningCode::kPastTheEdge, "past-the-edge"},
    {WarningCode::kDosValue, "dos-value"},
    {WarningCode::kPercentSign, "percent-sign"},
    {WarningCode::kBoxTooWide, "box-too-wide"},
    {WarningCode::kTextCut, "text-cut"},
    {WarningCode::kTooLarge, "too-large"},
    {WarningCode::kNeverWaits, "never-waits"},
    {WarningCode::kTooManyCommands, "too-many-commands"},
    {WarningCode::kUtf8, "utf-8"},
    {WarningCode::kByteOrderMark, "byte-order-mark"},
    {WarningCode::kNoSuchKey, "no-such-key"},
    {WarningCode::kKeyTakenFirst, "key-taken-first"},
    {WarningCode::kKeyNotInList, "key-not-in-list"},
    {WarningCode::kChoicesUnread, "choices-unread"},
    {WarningCode::kDriveNotMounted, "drive-not-mounted"},
    {WarningCode::kNoSuchFolder, "no-such-folder"},
    {WarningCode::kNoSuchProgram, "no-such-program"},
    {WarningCode::kNoSuchFile, "no-such-file"},
    {WarningCode::kOffTheDrives, "off-the-drives"},
    {WarningCode::kNotFromTolva, "not-from-tolva"},
    {WarningCode::kNotAsTolvaWrites, "not-as-tolva-writes"},
    {WarningCode::kAddedLine, "added-line"},
    {WarningCode::kMissingLine, "missing-line"},
    {WarningCode::kChangedText, "changed-text"},
    {WarningCode::kNotCarriedOver, "not-carried-over"},
};

}  // namespace

// The span points at the static table, so callers may keep it and the names in it for the whole
// run.
std::span<const WarningCodeRow> warningCodes() { return kRows; }

std::string_view warningCodeName(WarningCode code) {
  for (const WarningCodeRow& row : kRows) {
    if (row.code == code) return row.name;
  }
  return {};
}

// kNone has no row, so it falls through to false.
bool isRefusalCode(WarningCode code) {
  for (const WarningCodeRow& row : kRows) {
    if (row.code == code) return row.refusal;
  }
  return false;
}

// The match is exact, case included: "pipe" gives kPipe, while "Pipe" and an empty name give
// nothing.
std::optional<WarningCode> warningCodeNamed(std::string_view name) {
  for (const WarningCodeRow& row : kRows) {
    if (row.name == name) return row.code;
  }
  return std::nullopt;
}

}  // namespace tolva::preview
