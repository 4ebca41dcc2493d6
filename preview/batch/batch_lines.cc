/*
 * Turns program bytes into file lines, file lines into pieces that remember their line number, and
 * one line into its commands; nothing is kept between calls.
 */
#include "preview/batch/batch_lines.h"

namespace tolva::preview {
namespace {

constexpr char kEndOfFile = 0x1A;

}  // namespace

std::vector<std::string> splitBatchLines(std::string_view program) {
  std::vector<std::string> lines;
  std::string line;
  bool pending = false;  // bytes seen since the last line end
  for (std::size_t pos = 0; pos < program.size(); ++pos) {
    const char byte = program[pos];
    if (byte == kEndOfFile) break;
    if (byte == '\r' || byte == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      pending = false;
      if (byte == '\r' && pos + 1 < program.size() && program[pos + 1] == '\n') ++pos;
      continue;
    }
    line += byte;
    pending = true;
  }
  // Only a last line with no line end is added here: "A" CR LF gives one line, while "A" LF LF
  // gives "A" and an empty line.
  if (pending) lines.push_back(std::move(line));
  return lines;
}

RunLines linesAsRun(const std::vector<std::string>& fileLines) {
  RunLines run;
  for (std::size_t i = 0; i < fileLines.size(); ++i) {
    const std::string& line = fileLines[i];
    std::size_t at = 0;
    // Tested after the body so that an empty line still gives one entry; 1200 bytes give parts of
    // 511, 511 and 178, all with the same number.
    do {
      run.lines.push_back(line.substr(at, kLongestLine));
      run.numbers.push_back(static_cast<int>(i) + 1);
      at += kLongestLine;
    } while (at < line.size());
  }
  return run;
}

std::vector<std::string> splitCommands(std::string_view line) {
  std::vector<std::string> commands;
  std::string command;
  bool inDoubleQuotes = false;
  bool inBackQuotes = false;
  for (std::size_t pos = 0; pos < line.size(); ++pos) {
    const char byte = line[pos];
    // Both bytes stay in the command, and the second can neither split it nor toggle a quote; a
    // Ctrl-X that ends the line is an ordinary byte.
    if (byte == kTakeNextLiterally && pos + 1 < line.size()) {
      command += byte;
      command += line[++pos];
      continue;
    }
    if (byte == '"' && !inBackQuotes) inDoubleQuotes = !inDoubleQuotes;
    if (byte == '`' && !inDoubleQuotes) inBackQuotes = !inBackQuotes;
    if (byte == '^' && !inDoubleQuotes && !inBackQuotes) {
      commands.push_back(std::move(command));
      command.clear();
      continue;
    }
    command += byte;
  }
  commands.push_back(std::move(command));
  return commands;
}

}  // namespace tolva::preview
