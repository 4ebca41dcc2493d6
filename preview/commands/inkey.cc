// INKEY [/K"mask"] [/P] [/X] [/Wn] [prompt] %%var: prints the prompt and
// waits for a key, which it stores in the variable.
#include <algorithm>
#include <string>

#include "platform/ascii_text.h"
#include "preview/batch/command_words.h"
#include "preview/batch/key_names.h"
#include "preview/commands/machine.h"
#include "preview/commands/percent_warnings.h"

namespace tolva::preview::commands {
namespace {

constexpr std::string_view kInkeyUsage = "INKEY [/CDMPX /K\"mask\" /Wn] [text] %%var";

// The parts of an INKEY command: its options, the prompt and the last word.
struct Inkey {
  std::optional<std::vector<std::string>> accepted;
  bool echo = true;
  bool lineEnd = true;
  std::string_view prompt;
  std::string_view last;
};

// /K's mask: each byte a key, or [name] for a key by its name. The byte
// after /K is taken as the opening quote, whatever it is. Returns the
// offset just past the mask.
std::size_t readMask(std::string_view command, std::size_t pos, Inkey& inkey) {
  const std::size_t open = pos + 1;
  const std::size_t close = open < command.size() ? command.find('"', open) : std::string_view::npos;
  const std::string_view mask = open < command.size() ? command.substr(open, close - open) : "";
  std::vector<std::string> accepted;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] == '[') {
      const std::size_t end = mask.find(']', i);
      if (const auto value = storedValueOfKey(mask.substr(i + 1, end - i - 1))) accepted.push_back(*value);
      if (end == std::string_view::npos) break;
      i = end;
    } else {
      accepted.emplace_back(1, mask[i]);
    }
  }
  inkey.accepted = std::move(accepted);
  return close == std::string_view::npos ? command.size() : close + 1;
}

Inkey readInkey(std::string_view command) {
  Inkey inkey;
  const auto words = splitWords(command);
  std::size_t pos = words.empty() ? 0 : words[0].end;
  for (;;) {
    while (pos < command.size() && isBlankOrTab(command[pos])) ++pos;
    if (pos + 1 >= command.size() || command[pos] != '/') break;
    const char option = static_cast<char>(command[pos + 1] | 0x20);
    pos += 2;
    if (option == 'k') {
      pos = readMask(command, pos, inkey);
    } else if (option == 'w') {
      while (pos < command.size() && isAsciiDigit(command[pos])) ++pos;
    } else if (option == 'p') {
      inkey.echo = false;
    } else if (option == 'x') {
      inkey.lineEnd = false;
    }
  }
  const std::string_view rest = withoutTrailingBlanksAndTabs(command.substr(std::min(pos, command.size())));
  const std::size_t lastBlank = rest.find_last_of(" \t");
  inkey.last = lastBlank == std::string_view::npos ? rest : rest.substr(lastBlank + 1);
  inkey.prompt = lastBlank == std::string_view::npos ? std::string_view() : rest.substr(0, lastBlank + 1);
  // One blank just before the variable belongs to it.
  if (!inkey.prompt.empty() && isBlankOrTab(inkey.prompt.back())) inkey.prompt.remove_suffix(1);
  return inkey;
}

}  // namespace

Step inkey(Machine& machine, const CommandCall& call) {
  const Inkey inkey = readInkey(call.command);
  if (inkey.last.size() < 2 || inkey.last[0] != '%') {
    machine.refuse({WarningCode::kBadArguments, "Usage : " + std::string(kInkeyUsage),
                    "4DOS refuses this inkey: its last word must be %%name (two percent signs in the batch program)"});
    return Step::kNext;
  }
  if (!inkey.prompt.empty()) {
    warnAboutPercents(machine, readInkey(call.raw).prompt);
    machine.print(inkey.prompt);
  }
  KeyWait wait;
  wait.variable = std::string(inkey.last.substr(1));
  wait.accepted = inkey.accepted;
  wait.echo = inkey.echo;
  wait.lineEnd = inkey.lineEnd;
  machine.waitForKey(std::move(wait));
  return Step::kWait;
}

}  // namespace tolva::preview::commands
