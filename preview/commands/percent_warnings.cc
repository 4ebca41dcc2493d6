/*
 * Expands the text once with the machine's current variables and batch name, then turns the notes
 * the expansion left into warnings. Nothing is printed and the expanded text is not handed back,
 * so the caller still expands and shows the text by itself. The caller passes the text before
 * expansion, since afterwards the percent signs that matter here are gone.
 */
#include "preview/commands/percent_warnings.h"

#include <string>

#include "platform/ascii_text.h"
#include "preview/batch/batch_text.h"

namespace tolva::preview {

void warnAboutPercents(Machine& machine, std::string_view rawText) {
  const Expansion shown = expandPercentsNoting(rawText, machine.variables(), machine.batchName());
  const std::string text = shortened(withoutTrailingBlanksAndTabs(rawText));
  const std::string result = shortened(withoutTrailingBlanksAndTabs(shown.text));
  // Dropped percents and arguments only set this flag, so a text with three of them gets one
  // warning, after those for variables and functions, which are raised note by note.
  bool percentSign = false;
  for (const ExpansionNote& note : shown.notes) {
    switch (note.kind) {
      case ExpansionNote::Kind::kDroppedPercent:
      case ExpansionNote::Kind::kArgument:
        percentSign = true;
        break;
      case ExpansionNote::Kind::kUnsetVariable:
        machine.warn(WarningCode::kDosValue, "the text " + text + " shows the variable " + note.name +
                     ": 4DOS puts its value there when the DOS machine's environment has one (PATH and COMSPEC "
                     "always do), else nothing; the preview cannot know it and shows " + result +
                     " (write %% for a percent sign meant as text)");
        break;
      case ExpansionNote::Kind::kInternalVariable:
        machine.warn(WarningCode::kDosValue, "the text " + text + " shows 4DOS's internal variable " + note.name +
                     ": 4DOS puts its value there (such as the date, or the exit code of the last program); the "
                     "preview cannot know it and shows " + result);
        break;
      case ExpansionNote::Kind::kUnknownFunction:
        machine.warn(WarningCode::kDosValue, "the text " + text + " uses the variable function " + note.name +
                     ", which the preview does not evaluate: 4DOS shows its result there; the preview shows " +
                     result);
        break;
    }
  }
  // The message quotes a shortened text, while the warning's subject carries the whole text
  // without its trailing blanks.
  if (percentSign) {
    machine.warn(WarningCode::kPercentSign, "the text " + text + " has a percent sign: 4DOS shows " + result + " (write %% for one percent sign)",
                 {WarningAbout::Kind::kWord, std::string(withoutTrailingBlanksAndTabs(rawText))});
  }
}

}  // namespace tolva::preview
