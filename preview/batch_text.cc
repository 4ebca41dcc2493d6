/*
 * Trims, quotes, lower-cases and parses short texts and keeps no state between calls. The two
 * trimming functions return views into the caller's text, so that text must outlive them; the
 * others return values of their own.
 */
#include "preview/batch_text.h"

#include <charconv>

#include "preview/command_words.h"

namespace tolva::preview {

std::optional<int> wholeNumber(std::string_view text) {
  // from_chars takes a leading "-" but not a "+", so the plus is dropped first.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A partial read such as "12x", a lone "+" and a value too large for int all give nullopt.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string_view trimmedLeft(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view trimmedRight(std::string_view text) {
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string lowerCased(std::string_view text) {
  std::string lower(text);
  for (char& byte : lower) {
    if (byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte - 'A' + 'a');
  }
  return lower;
}

std::string shortened(std::string_view text) {
  constexpr std::size_t kShown = 40;
  if (text.size() <= kShown) return quoted(text);
  return quoted(std::string(text.substr(0, kShown)) + "...");
}

}  // namespace tolva::preview
