/*
 * Scans a command once from left to right and sorts its bytes into the command itself, its
 * redirections and whatever follows a pipe. Two quote flags decide whether <, > and | act at all,
 * and the first pipe that acts ends the scan, so text behind it stays unsplit in piped. Quote
 * marks and escape pairs are copied unchanged, so the result is still command text.
 */
#include "preview/batch/shown_text.h"

#include "platform/ascii_text.h"
#include "preview/batch/batch_lines.h"

namespace tolva::preview {
namespace {

bool endsFileName(char byte) { return isBlankOrTab(byte) || byte == '<' || byte == '>' || byte == '|'; }

}  // namespace

ShownCommand splitShownCommand(std::string_view command) {
  ShownCommand shown;
  bool inDoubleQuotes = false;
  bool inBackQuotes = false;
  std::size_t pos = 0;
  while (pos < command.size()) {
    const char byte = command[pos];
    // The pair is copied before the quote tests, so an escaped quote mark or | neither toggles a
    // flag nor splits the command.
    if (byte == kTakeNextLiterally && pos + 1 < command.size()) {
      shown.command += command.substr(pos, 2);
      pos += 2;
      continue;
    }
    // Each kind of quote is an ordinary byte inside the other.
    if (byte == '"' && !inBackQuotes) inDoubleQuotes = !inDoubleQuotes;
    if (byte == '`' && !inDoubleQuotes) inBackQuotes = !inBackQuotes;
    const bool quoted = inDoubleQuotes || inBackQuotes;
    if (!quoted && byte == '|') {
      if (pos + 1 < command.size() && command[pos + 1] == '|') {
        shown.command += "||";  // the conditional "run if it failed", no pipe
        pos += 2;
        continue;
      }
      shown.piped = std::string(withoutLeadingBlanksAndTabs(command.substr(pos + 1)));
      // Cut from command, not from shown.command, because the redirections must stay in it.
      shown.beforePipe = std::string(withoutTrailingBlanksAndTabs(command.substr(0, pos)));
      break;
    }
    if (quoted || (byte != '<' && byte != '>')) {
      shown.command += byte;
      ++pos;
      continue;
    }
    Redirection redirection;
    const std::size_t start = pos;
    redirection.kind = byte == '<' ? Redirection::Kind::kInput : Redirection::Kind::kOutput;
    ++pos;
    if (byte == '>' && pos < command.size() && command[pos] == '>') {
      redirection.kind = Redirection::Kind::kAppend;
      ++pos;
    }
    while (pos < command.size() && isBlankOrTab(command[pos])) ++pos;
    const std::size_t name = pos;
    while (pos < command.size() && !endsFileName(command[pos])) ++pos;
    redirection.file = std::string(command.substr(name, pos - name));
    redirection.written = std::string(command.substr(start, pos - start));
    shown.redirections.push_back(std::move(redirection));
  }
  if (!shown.piped) shown.beforePipe = std::string(command);
  shown.openBackQuote = inBackQuotes;
  return shown;
}

}  // namespace tolva::preview
