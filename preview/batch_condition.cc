/*
 * Splits the test of an IFF or ELSEIFF into left side, operator and right side, and works out
 * whether it holds. parseCondition lower-cases the operator, which conditionHolds and
 * isEqualityOperator rely on, as they compare it exactly. An empty result from either step means
 * the test cannot be worked out, which is not the same as false.
 */
#include "preview/batch_condition.h"

#include <charconv>
#include <vector>

#include "platform/ascii_text.h"
#include "preview/batch_text.h"
#include "preview/command_words.h"

namespace tolva::preview {
namespace {

// Words, where a double-quoted string is one word even with blanks in it.
std::vector<std::string> conditionWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && isBlankOrTab(text[pos])) ++pos;
    if (pos == text.size()) break;
    std::string word;
    bool inQuotes = false;
    while (pos < text.size() && (inQuotes || !isBlankOrTab(text[pos]))) {
      // The quote marks stay in the word, so "a" with quotes and a without them are not equal.
      if (text[pos] == '"') inQuotes = !inQuotes;
      word += text[pos++];
    }
    words.push_back(std::move(word));
  }
  return words;
}

// Only the first byte decides: 3x counts as a number and is read as 3.
bool numeric(const std::string& word) {
  return !word.empty() && ((word[0] >= '0' && word[0] <= '9') || word[0] == '-' || word[0] == '+' || word[0] == '.');
}

}  // namespace

std::optional<Condition> parseCondition(std::string_view test) {
  const std::vector<std::string> words = conditionWords(test);
  // The first word is the command's name and is skipped unread.
  std::size_t first = 1;
  std::size_t last = words.size();
  if (last > first && equalIgnoringCase(words[last - 1], "then")) --last;
  Condition condition;
  if (first < last && equalIgnoringCase(words[first], "not")) {
    condition.negate = true;
    ++first;
  }
  // With no words at all last is 0 and first is 1; testing that first keeps the unsigned
  // difference from wrapping.
  if (last < first || last - first != 3) return std::nullopt;
  condition.left = words[first];
  condition.op = lowerCased(words[first + 1]);
  condition.right = words[first + 2];
  return condition;
}

bool isEqualityOperator(std::string_view op) { return op == "==" || op == "eq" || op == "eqc"; }

std::optional<bool> conditionHolds(const Condition& condition) {
  const std::string& left = condition.left;
  const std::string& right = condition.right;
  const std::string& op = condition.op;
  int order = 0;
  if (numeric(left) && numeric(right)) {
    double a = 0, b = 0;
    // from_chars takes a "-" but no "+", so a plus sign is stepped over.
    std::from_chars(left.data() + (left[0] == '+'), left.data() + left.size(), a);
    std::from_chars(right.data() + (right[0] == '+'), right.data() + right.size(), b);
    order = a < b ? -1 : (a > b ? 1 : 0);
  } else {
    const std::string a = op == "eqc" ? left : lowerCased(left);
    const std::string b = op == "eqc" ? right : lowerCased(right);
    order = a.compare(b) < 0 ? -1 : (a.compare(b) > 0 ? 1 : 0);
  }
  bool result = false;
  if (isEqualityOperator(op)) {
    result = order == 0;
  } else if (op == "!=" || op == "ne") {
    result = order != 0;
  } else if (op == "lt") {
    result = order < 0;
  } else if (op == "le") {
    result = order <= 0;
  } else if (op == "gt") {
    result = order > 0;
  } else if (op == "ge") {
    result = order >= 0;
  } else {
    return std::nullopt;
  }
  return result != condition.negate;
}

}  // namespace tolva::preview
