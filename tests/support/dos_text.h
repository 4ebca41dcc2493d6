// Text files as DOS keeps them: every line followed by its line end, CR LF
// unless another is given (a lone CR, or an LF that DOS does not take as one).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tolva::testing {

template <class Lines>
std::string dosText(const Lines& lines, std::string_view end = "\r\n") {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += end;
  }
  return text;
}

inline std::string dosText(std::initializer_list<std::string_view> lines, std::string_view end = "\r\n") {
  return dosText<std::initializer_list<std::string_view>>(lines, end);
}

}  // namespace tolva::testing
