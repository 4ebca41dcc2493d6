#include "driver/typed_item.h"

#include "platform/ascii_text.h"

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
  return upperCased(withoutLeadingBlanks(tail));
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
  return std::string(withoutTrailingBlanks(line));
}

}  // namespace tolva
