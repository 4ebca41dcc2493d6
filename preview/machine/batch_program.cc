#include "preview/machine/batch_program.h"

#include "platform/ascii_text.h"
#include "preview/batch/batch_lines.h"
#include "preview/batch/command_words.h"

namespace tolva::preview {

BatchProgram readBatchProgram(std::string_view text, std::vector<Warning>& warnings) {
  const std::vector<std::string> fileLines = splitBatchLines(text);
  for (std::size_t i = 0; i < fileLines.size(); ++i) {
    if (fileLines[i].size() > kLongestLine) {
      Warning warning{static_cast<int>(i) + 1,
                      "the line is " + std::to_string(fileLines[i].size()) + " bytes long: 4DOS runs its first " +
                          std::to_string(kLongestLine) + " bytes as one line and the rest as a line of its own",
                      {WarningAbout::Kind::kLength, {}}};
      // Where 4DOS cuts it.
      warning.column = static_cast<int>(kLongestLine) + 1;
      warning.code = WarningCode::kLongLine;
      warnings.push_back(std::move(warning));
    }
  }
  BatchProgram program;
  RunLines run = linesAsRun(fileLines);
  program.lines = std::move(run.lines);
  program.numbers = std::move(run.numbers);
  program.commands.resize(program.lines.size());
  for (std::size_t i = 0; i < program.lines.size(); ++i) {
    const std::string_view line = withoutLeadingBlanksAndTabs(program.lines[i]);
    if (line.starts_with(':')) {
      // The search for a label starts at the top: the first line of a name is the one found.
      const auto words = splitWords(line.substr(1));
      if (!words.empty() && words[0].begin == 0) program.labels.emplace(lowerCased(words[0].text), i);
      continue;  // a label or a comment never runs
    }
    program.commands[i] = splitCommands(line);
  }
  return program;
}

}  // namespace tolva::preview
