#include "preview/percent_expansion.h"

#include "platform/ascii_text.h"

namespace tolva::preview {
namespace {

constexpr char kBackQuote = '`';

bool isNameByte(char byte) {
  return isAsciiLetter(byte) || (byte >= '0' && byte <= '9') || byte == '_' || byte == '$';
}

}  // namespace

std::string expandPercents(std::string_view command, const Variables& variables, std::string_view batchName) {
  std::string out;
  bool quoted = false;
  std::size_t pos = 0;
  while (pos < command.size()) {
    const char byte = command[pos];
    if (byte == kBackQuote) quoted = !quoted;
    if (quoted || byte != '%') {
      out += byte;
      ++pos;
      continue;
    }
    const char next = pos + 1 < command.size() ? command[pos + 1] : '\0';
    if (next == '%') {
      out += '%';
      pos += 2;
    } else if (next >= '0' && next <= '9') {
      // Batch arguments: the menu runs with none, so only %0 has a value.
      if (next == '0') out += batchName;
      pos += 2;
    } else if (next == '#') {
      out += '0';  // the number of batch arguments
      pos += 2;
    } else if (next == '&' || next == '?') {
      if (next == '?') out += '0';  // the exit code of the last program
      pos += 2;
    } else if (isNameByte(next)) {
      std::size_t end = pos + 1;
      while (end < command.size() && isNameByte(command[end])) ++end;
      const auto found = variables.find(upperCased(command.substr(pos + 1, end - pos - 1)));
      if (found != variables.end()) out += found->second;
      // A "%" right after a name ends it.
      if (end < command.size() && command[end] == '%') ++end;
      pos = end;
    } else {
      ++pos;  // a "%" that starts no name is dropped
    }
  }
  return out;
}

std::string withDoubledPercentsUndone(std::string_view text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    out += text[pos];
    if (text[pos] == '%' && pos + 1 < text.size() && text[pos + 1] == '%') ++pos;
  }
  return out;
}

}  // namespace tolva::preview
