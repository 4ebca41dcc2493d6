#include "preview/batch/batch_text.h"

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

}  // namespace tolva::preview
