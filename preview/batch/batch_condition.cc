#include "preview/batch/batch_condition.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ascii_text.h"
#include "preview/batch/batch_text.h"
#include "preview/batch/command_words.h"

namespace tolva::preview {
namespace {

// The decimal number a word starts with, as std::from_chars reads one in
// its general format: 0 when it starts with none or the number is out of
// range. std::strtod is used because not every standard library's
// from_chars reads a double (the browser build's does not); it also takes a
// "+", and hexadecimal, which is cut off here at its "x".
double leadingDecimal(std::string_view word) {
  std::string text(word);
  if (!text.empty() && text[0] == '+') return 0;
  const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X')) {
    text.resize(digits + 1);
  }
  errno = 0;
  const double value = std::strtod(text.c_str(), nullptr);
  return errno == ERANGE ? 0 : value;
}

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
      if (text[pos] == '"') inQuotes = !inQuotes;
      word += text[pos++];
    }
    words.push_back(std::move(word));
  }
  return words;
}

bool numeric(const std::string& word) {
  return !word.empty() && (isAsciiDigit(word[0]) || word[0] == '-' || word[0] == '+' || word[0] == '.');
}

}  // namespace

std::optional<Condition> parseCondition(std::string_view test) {
  const std::vector<std::string> words = conditionWords(test);
  std::size_t first = 1;
  std::size_t last = words.size();
  if (last > first && equalIgnoringCase(words[last - 1], "then")) --last;
  Condition condition;
  if (first < last && equalIgnoringCase(words[first], "not")) {
    condition.negate = true;
    ++first;
  }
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
    const double a = leadingDecimal(std::string_view(left).substr(left[0] == '+'));
    const double b = leadingDecimal(std::string_view(right).substr(right[0] == '+'));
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
