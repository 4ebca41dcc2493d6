#include "driver/typed_item.h"

namespace tolva {
namespace {

bool isSeparatorSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool onlySeparatorSpace(std::string_view rest) {
  for (const char c : rest) {
    if (!isSeparatorSpace(c)) return false;
  }
  return true;
}

}  // namespace

std::string commandText(std::string_view tail) {
  const auto first = tail.find_first_not_of(' ');
  std::string text(first == std::string_view::npos ? std::string_view() : tail.substr(first));
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::optional<std::string> typedItem(std::string_view line) {
  std::size_t pos = 0;
  while (pos < line.size() && isSeparatorSpace(line[pos])) ++pos;
  line.remove_prefix(pos);
  if (!line.empty() && line.front() == '"') {
    const auto close = line.find('"', 1);
    if (close == std::string_view::npos) return std::string(line.substr(1));
    if (!onlySeparatorSpace(line.substr(close + 1))) return std::nullopt;
    return std::string(line.substr(1, close - 1));
  }
  // A comma ends the item, and nothing may follow an item but spacing: a
  // line with a comma outside double quotes is always refused.
  if (line.find(',') != std::string_view::npos) return std::nullopt;
  const auto last = line.find_last_not_of(' ');
  return std::string(last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1));
}

}  // namespace tolva
