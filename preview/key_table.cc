/*
 * Scans a batch program's text, without running it, for the tests made on a key variable, and then
 * checks the keys it found. Each recognised test adds a choice and a list for its commands, and
 * the commands that follow go to whichever list is open. The lists are joined into text only once
 * the scan has ended. The warning pass works on the finished table alone, so the choices must stay
 * in program order.
 */
#include "preview/key_table.h"

#include <deque>

#include "platform/ascii_text.h"
#include "preview/batch_lines.h"
#include "preview/command_words.h"
#include "preview/key_names.h"
#include "preview/percent_expansion.h"

namespace tolva::preview {
namespace {

// Takes off one pair of quotes at most; a lone quote mark stays. The result views the caller's
// text and must not outlive it.
std::string_view withoutQuotes(std::string_view word) {
  if (word.size() >= 2 && word.front() == '"' && word.back() == '"') return word.substr(1, word.size() - 2);
  return word;
}

// The key a test compares the variable with: `"%var" == "key" then`.
bool comparedKey(std::string_view test, std::string_view variable, std::string& key) {
  // Without a closing THEN, exactly four words must remain: iff "%key" == "@59" then has five, so
  // last drops to 4. The variable has to stand on the left, and key is written only on success.
  const auto words = splitWords(test);
  std::size_t last = words.size();
  if (last > 0 && equalIgnoringCase(words[last - 1].text, "then")) --last;
  if (last != 4) return false;
  const std::string_view op = words[2].text;
  if (op != "==" && !equalIgnoringCase(op, "eq") && !equalIgnoringCase(op, "eqc")) return false;
  std::string_view left = withoutQuotes(words[1].text);
  if (!left.starts_with('%')) return false;
  left.remove_prefix(1);
  if (left.ends_with('%')) left.remove_suffix(1);
  if (!equalIgnoringCase(left, variable)) return false;
  // Expanded with no variables set, so the key does not depend on what the program assigns.
  key = expandPercents(withoutQuotes(words[3].text), Variables{});
  return true;
}

std::string joined(const std::vector<std::string>& commands) {
  std::string text;
  for (const std::string& command : commands) {
    if (!text.empty()) text += " ^ ";
    text += command;
  }
  return text;
}

}  // namespace

KeyTable readKeyTable(const std::vector<std::string>& lines, int inkeyLine, std::string_view variable) {
  KeyTable table;
  int depth = 0;                     // IFF blocks open inside the branch being read
  std::vector<std::string>* branch = nullptr;
  std::deque<std::vector<std::string>> branches;  // one per choice; a deque keeps branch valid
  std::vector<std::string> otherwise;
  for (std::size_t i = static_cast<std::size_t>(inkeyLine); i < lines.size(); ++i) {
    const std::string_view line = trimmedOfBlanksAndTabs(lines[i]);
    if (line.starts_with(':')) {
      if (depth == 0) branch = nullptr;
      continue;
    }
    for (const std::string& piece : splitCommands(line)) {
      const std::string_view command = trimmedOfBlanksAndTabs(piece);
      if (command.empty()) continue;
      const auto words = splitWords(command);
      const std::string_view name = words[0].text;
      const bool opens = equalIgnoringCase(name, "iff");
      const bool next = equalIgnoringCase(name, "elseiff");
      const bool other = equalIgnoringCase(name, "else");
      const bool closes = equalIgnoringCase(name, "endiff");
      if (depth == 0 && (opens || next)) {
        std::string key;
        if (comparedKey(command, variable, key)) {
          // The choice and its list are added together, because the joining at the end pairs them
          // by index.
          table.choices.push_back(KeyChoice{static_cast<int>(i) + 1, key, {}});
          branches.emplace_back();
          branch = &branches.back();
          continue;
        }
        branch = nullptr;
        if (!opens) continue;
      }
      if (depth == 0 && other) {
        // Set apart from the text, so that an ELSE with no commands still differs from no ELSE.
        table.hasOtherwise = true;
        branch = &otherwise;
        continue;
      }
      if (depth == 0 && closes) {
        branch = nullptr;
        continue;
      }
      if (opens) ++depth;
      if (closes && depth > 0) --depth;
      if (branch != nullptr) branch->emplace_back(command);
    }
  }
  for (std::size_t i = 0; i < table.choices.size(); ++i) table.choices[i].commands = joined(branches[i]);
  table.otherwise = joined(otherwise);
  return table;
}

void warnAboutKeys(const KeyTable& table, std::vector<Warning>& warnings) {
  for (std::size_t i = 0; i < table.choices.size(); ++i) {
    const KeyChoice& choice = table.choices[i];
    if (!keyPressCanGive(choice.key)) {
      addWarning(warnings, choice.line,
                 "no key press gives \"" + choice.key +
                     "\": 4DOS stores one character, or @ and a key code, so this choice can never be chosen");
      // One warning is enough for such a key; it is not compared with the earlier ones.
      continue;
    }
    for (std::size_t j = 0; j < i; ++j) {
      const KeyChoice& earlier = table.choices[j];
      if (!equalIgnoringCase(earlier.key, choice.key)) continue;
      const std::string how = earlier.key == choice.key ? " is the same as" : " differs only in case from";
      addWarning(warnings, choice.line,
                 "the key \"" + choice.key + "\"" + how + " the key \"" + earlier.key + "\" of line " +
                     std::to_string(earlier.line) +
                     ": 4DOS compares keys without regard to case, so this choice can never be chosen");
      // Only the first match is told: with "A", "a", "A" the third choice names the first, not the
      // second.
      break;
    }
  }
}

}  // namespace tolva::preview
