/*
 * Parses signed numbers and puts raw bytes into readable words, naming control bytes and quoting
 * the runs of other bytes between them.
 */
#include "preview/batch/batch_text.h"

#include <vector>

#include "platform/ascii_text.h"

namespace tolva::preview {

std::optional<int> signedNumber(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  return wholeNumber(text);
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string shortened(std::string_view text) {
  constexpr std::size_t kShown = 40;
  if (text.size() <= kShown) return quoted(text);
  return quoted(std::string(text.substr(0, kShown)) + "...");
}

std::string byteName(char c) {
  // Unsigned, so that bytes from 0x80 up pass the test below and get no name, instead of turning
  // negative where char is signed.
  const auto byte = static_cast<unsigned char>(c);
  switch (byte) {
    case '\t': return "a tab";
    case '\n': return "a line feed (LF)";
    case '\r': return "a carriage return (CR)";
    case '\f': return "a form feed";
    default: break;
  }
  if (byte >= 32 && byte != 127) return {};
  static constexpr char kHex[] = "0123456789ABCDEF";
  return std::string("byte 0x") + kHex[byte >> 4] + kHex[byte & 15];
}

std::string spelledOut(std::string_view text) {
  if (text.empty()) return "nothing";
  std::vector<std::string> parts;
  std::size_t run = 0;
  // Goes one step past the end to flush the last run, so parts has at least one entry below; ab, a
  // tab and cd become "ab", then a tab, "cd".
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const std::string named = i < text.size() ? byteName(text[i]) : std::string();
    if (i < text.size() && named.empty()) continue;
    if (i > run) parts.push_back(shortened(text.substr(run, i - run)));
    if (!named.empty()) parts.push_back(named);
    run = i + 1;
  }
  std::string said = parts[0];
  for (std::size_t i = 1; i < parts.size(); ++i) said += (i == 1 ? ", then " : ", ") + parts[i];
  return said;
}

}  // namespace tolva::preview
