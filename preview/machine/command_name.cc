/*
 * Works out where a command's name ends and whether that name is known. firstWord takes the first
 * word whole, while joinedNameLength measures the letters that start it and accepts them only when
 * a byte such as ":" or "\" ends them. withNameSeparated and startsInternalCommand build on that
 * length; joinedToANumber deals with the digits and signs it turns down. commandName gives the
 * first word whole, so a name that runs into its arguments has to be separated before it is asked
 * for.
 */
#include "preview/machine/command_name.h"

#include "platform/ascii_text.h"
#include "preview/batch/batch_text.h"
#include "preview/batch/command_words.h"
#include "preview/batch/dos_internal_commands.h"
#include "preview/commands/command_table.h"
#include "preview/machine/if_blocks.h"

namespace tolva::preview {
namespace {

std::size_t leadingLetters(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && isAsciiLetter(text[end])) ++end;
  return end;
}

// The length of the name that starts text when a byte that ends a name
// follows it; 0 when none does (a blank, a tab, a digit, a sign, or the end).
std::size_t joinedNameLength(std::string_view text) {
  const std::size_t end = leadingLetters(text);
  if (end == 0 || end == text.size()) return 0;
  const char next = text[end];
  if (isBlankOrTab(next) || isAsciiDigit(next) || next == '-' || next == '+') return 0;
  return end;
}

}  // namespace

std::string commandName(std::string_view command) { return lowerCased(firstWord(command)); }

// The view points into command, so it is good only as long as the caller's text lives. A command
// without words gives an empty view.
std::string_view firstWord(std::string_view command) {
  const auto words = splitWords(command);
  return words.empty() ? std::string_view() : words[0].text;
}

std::string withNameSeparated(std::string_view command) {
  const std::size_t end = joinedNameLength(command);
  if (end == 0) return std::string(command);
  // The name comes out lower-cased, and the byte that ended it stays with the arguments:
  // "CD\games" becomes "cd \games" if CD's nameRunsOn is set.
  const std::string name = lowerCased(command.substr(0, end));
  const Command* carried = commandNamed(name);
  if (isIffWord(name) || (carried != nullptr && carried->nameRunsOn)) {
    return name + " " + std::string(command.substr(end));
  }
  return std::string(command);
}

bool startsInternalCommand(std::string_view word) {
  const std::string name = lowerCased(word);
  if (is4DosInternalCommand(name)) return true;
  const std::size_t end = joinedNameLength(name);
  return end > 0 && is4DosInternalCommand(std::string_view(name).substr(0, end));
}

std::optional<Refusal> joinedToANumber(std::string_view name, std::string_view command) {
  const std::size_t end = leadingLetters(name);
  if (end == 0 || end == name.size()) return std::nullopt;
  const std::string_view joined = name.substr(0, end);
  if (!isIffWord(joined) && commandNamed(joined) == nullptr) return std::nullopt;
  // For "drawbox-1" end is 7, the sign is stepped over, and "1" is digits to the end, so it is
  // refused. A sign with nothing after it, or another byte among the digits, gives no refusal
  // here.
  std::size_t at = end;
  if (name[at] == '-' || name[at] == '+') ++at;
  if (at == name.size()) return std::nullopt;
  for (; at < name.size(); ++at) {
    if (!isAsciiDigit(name[at])) return std::nullopt;
  }
  const std::string_view word = firstWord(command);
  const std::string_view letters = word.substr(0, word.find_first_of("+-0123456789"));
  return Refusal{WarningCode::kUnknownCommand, "Unknown command " + quoted(word),
                 "4DOS reads " + quoted(word) + " as one word, a command it does not know, so no " +
                     upperCased(letters) + " runs (the number " + std::string(word.substr(letters.size())) +
                     " is joined to the name)"};
}

}  // namespace tolva::preview
