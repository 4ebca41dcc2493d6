// INKEY: its options, its prompt, and the wait for a key it starts.
#include <algorithm>

#include "platform/ascii_text.h"
#include "preview/batch/batch_text.h"
#include "preview/batch/command_words.h"
#include "preview/batch/key_names.h"
#include "preview/machine/batch_interpreter.h"

namespace tolva::preview {
namespace {

constexpr std::string_view kInkeyUsage = "INKEY [/CDMPX /K\"mask\" /Wn] [text] %%var";

// The parts of an INKEY command: its options, the prompt and the last word.
struct InkeyParts {
  // Unset when there is no /K; an empty list means that /K was given but named no key.
  std::optional<std::vector<std::string>> accepted;
  bool echo = true;
  bool lineEnd = true;
  // Views into the command that was parsed, so they must not outlive it.
  std::string_view prompt;
  std::string_view last;
};

InkeyParts inkeyParts(std::string_view command) {
  InkeyParts parts;
  const auto words = splitWords(command);
  std::size_t pos = words.empty() ? 0 : words[0].end;
  for (;;) {
    while (pos < command.size() && isBlankOrTab(command[pos])) ++pos;
    // A "/" that is the command's last byte is not an option. Letters without a branch below are
    // stepped over and change nothing.
    if (pos + 1 >= command.size() || command[pos] != '/') break;
    const char option = static_cast<char>(command[pos + 1] | 0x20);
    pos += 2;
    if (option == 'k') {
      // The byte after /K is taken as the opening quote, whatever it is.
      const std::size_t open = pos + 1;
      // Without a closing quote the mask takes the rest of the command. Nothing is then left for
      // the variable, and inkey refuses the command.
      const std::size_t close = open < command.size() ? command.find('"', open) : std::string_view::npos;
      const std::string_view mask = open < command.size() ? command.substr(open, close - open) : "";
      std::vector<std::string> accepted;
      for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == '[') {
          const std::size_t end = mask.find(']', i);
          // A name in brackets stands for one key, and one that storedValueOfKey does not know
          // adds nothing. Without a "]" the name runs to the end of the mask, and the loop stops
          // there.
          if (const auto value = storedValueOfKey(mask.substr(i + 1, end - i - 1))) accepted.push_back(*value);
          if (end == std::string_view::npos) break;
          i = end;
        } else {
          accepted.emplace_back(1, mask[i]);
        }
      }
      parts.accepted = std::move(accepted);
      pos = close == std::string_view::npos ? command.size() : close + 1;
    } else if (option == 'w') {
      while (pos < command.size() && command[pos] >= '0' && command[pos] <= '9') ++pos;
    } else if (option == 'p') {
      parts.echo = false;
    } else if (option == 'x') {
      parts.lineEnd = false;
    }
  }
  const std::string_view rest = withoutTrailingBlanksAndTabs(command.substr(std::min(pos, command.size())));
  const std::size_t lastBlank = rest.find_last_of(" \t");
  // The variable is whatever follows the last blank: "Your choice? %key" gives "%key" and the
  // prompt "Your choice?". With two blanks before the variable, one stays in the prompt.
  parts.last = lastBlank == std::string_view::npos ? rest : rest.substr(lastBlank + 1);
  parts.prompt = lastBlank == std::string_view::npos ? std::string_view() : rest.substr(0, lastBlank + 1);
  // One blank just before the variable belongs to it.
  if (!parts.prompt.empty() && isBlankOrTab(parts.prompt.back())) parts.prompt.remove_suffix(1);
  return parts;
}

}  // namespace

BatchInterpreter::Step BatchInterpreter::inkey(std::string_view raw, std::string_view command) {
  const InkeyParts parts = inkeyParts(command);
  // This is the command as it runs, where "%%key" has already become "%key". A refused INKEY
  // starts no wait, and the program goes on with the next command.
  if (parts.last.size() < 2 || parts.last[0] != '%') {
    refuse("Usage : " + std::string(kInkeyUsage),
           "4DOS refuses this inkey: its last word must be %%name (two percent signs in the batch program)");
    return Step::kNext;
  }
  if (!parts.prompt.empty()) {
    // The raw command goes through the same parsing, so the warning is about the prompt as
    // written.
    warnAboutPercents(inkeyParts(raw).prompt);
    print(parts.prompt);
  }
  KeyWait wait;
  wait.line = currentLine();
  wait.variable = std::string(parts.last.substr(1));
  wait.accepted = parts.accepted;
  wait.echo = parts.echo;
  wait.lineEnd = parts.lineEnd;
  // Storing the wait and returning kWait belong together: the step stops the run, and waiting_
  // tells which keys are accepted and which variable gets the key.
  waiting_ = std::move(wait);
  return Step::kWait;
}

}  // namespace tolva::preview
