/*
 * Text helpers that work byte by byte with fixed letter ranges. Case copying and comparison both
 * rest on the single-byte functions, so they agree on what a letter is. The copies own their
 * bytes, while the trimming functions return views into the caller's text, which must outlive
 * them.
 */
#include "platform/ascii_text.h"

#include <charconv>

namespace tolva {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char loweredAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

char raisedAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string lowerCased(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = loweredAscii(c);
  return out;
}

std::string upperCased(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = raisedAscii(c);
  return out;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  // Settling unequal sizes first also keeps b[i] in range in the loop.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (loweredAscii(a[i]) != loweredAscii(b[i])) return false;
  }
  return true;
}

std::string_view withoutLeadingBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view withoutTrailingBlanks(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  // The index of the last kept byte plus one is the length: in "ab  " it is 1, so two bytes stay.
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string_view trimmedOfBlanks(std::string_view text) {
  return withoutTrailingBlanks(withoutLeadingBlanks(text));
}

std::string_view withoutLeadingBlanksAndTabs(std::string_view text) {
  while (!text.empty() && isBlankOrTab(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view withoutTrailingBlanksAndTabs(std::string_view text) {
  while (!text.empty() && isBlankOrTab(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view trimmedOfBlanksAndTabs(std::string_view text) {
  return withoutTrailingBlanksAndTabs(withoutLeadingBlanksAndTabs(text));
}

std::optional<int> wholeNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first byte that is no digit, so "12x" yields 12 but ends early and is
  // refused. "+5" and " 5" fail outright, and a value beyond int gives a range error.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace tolva
