#include "preview/batch/percent_expansion.h"

#include <algorithm>
#include <optional>

#include "platform/ascii_text.h"

namespace tolva::preview {
namespace {

constexpr char kBackQuote = '`';

bool isNameByte(char byte) {
  return isAsciiLetter(byte) || isAsciiDigit(byte) || byte == '_' || byte == '$';
}

void note(Expansion& expansion, ExpansionNote::Kind kind, std::string name = {}) {
  ExpansionNote added{kind, std::move(name)};
  if (std::find(expansion.notes.begin(), expansion.notes.end(), added) == expansion.notes.end()) {
    expansion.notes.push_back(std::move(added));
  }
}

// The arguments of a variable function, split at the commas outside
// brackets.
std::vector<std::string> functionArguments(std::string_view text) {
  std::vector<std::string> arguments(1);
  int depth = 0;
  for (const char byte : text) {
    if (byte == '[') ++depth;
    if (byte == ']') --depth;
    if (byte == ',' && depth == 0) {
      arguments.emplace_back();
      continue;
    }
    arguments.back() += byte;
  }
  return arguments;
}

// A number argument as the functions read it; 0 when it is none.
int numberArgument(std::string_view text) { return wholeNumber(trimmedOfBlanks(text)).value_or(0); }

// The piece of text from start, length bytes long, cut to the text.
std::string piece(std::string_view text, int start, int length) {
  if (start < 0 || length <= 0 || static_cast<std::size_t>(start) >= text.size()) return {};
  return std::string(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
}

// A variable function's result; empty when the preview does not know it.
std::optional<std::string> functionResult(std::string_view name, const std::vector<std::string>& arguments) {
  const std::string& first = arguments[0];
  const auto argument = [&](std::size_t i) -> std::string_view {
    return i < arguments.size() ? std::string_view(arguments[i]) : std::string_view();
  };
  if (name == "UPPER") return upperCased(first);
  if (name == "LOWER") return lowerCased(first);
  if (name == "LEN") return std::to_string(first.size());
  if (name == "TRIM") return std::string(trimmedOfBlanks(first));
  if (name == "ASCII") {
    std::string codes;
    for (const char byte : first) {
      if (!codes.empty()) codes += ' ';
      codes += std::to_string(static_cast<unsigned char>(byte));
    }
    return codes;
  }
  if (name == "CHAR") {
    std::string characters;
    std::string_view rest = first;
    while (!(rest = withoutLeadingBlanks(rest)).empty()) {
      const std::size_t end = std::min(rest.find(' '), rest.size());
      const int code = numberArgument(rest.substr(0, end));
      if (code > 0 && code < 256) characters += static_cast<char>(code);
      rest.remove_prefix(end);
    }
    return characters;
  }
  if (name == "LEFT") {
    const std::string_view text = argument(1);
    return piece(text, 0, numberArgument(first));
  }
  if (name == "RIGHT") {
    const std::string_view text = argument(1);
    const int length = std::min(numberArgument(first), static_cast<int>(text.size()));
    return piece(text, static_cast<int>(text.size()) - length, length);
  }
  if (name == "SUBSTR") {
    return piece(first, numberArgument(argument(1)), arguments.size() > 2 ? numberArgument(argument(2)) : 1 << 30);
  }
  if (name == "INSTR") return piece(argument(2), numberArgument(first), numberArgument(argument(1)));
  if (name == "INDEX") {
    const std::size_t at = first.find(argument(1));
    return std::to_string(at == std::string::npos ? -1 : static_cast<long>(at));
  }
  if (name == "REPEAT") {
    std::string repeated;
    for (int i = 0; i < std::min(numberArgument(argument(1)), 511); ++i) repeated += first.substr(0, 1);
    return repeated;
  }
  return std::nullopt;
}

// The "]" that closes the "[" at open, with brackets nested; npos if none.
std::size_t closingBracket(std::string_view text, std::size_t open) {
  int depth = 0;
  for (std::size_t pos = open; pos < text.size(); ++pos) {
    if (text[pos] == '[') ++depth;
    if (text[pos] == ']' && --depth == 0) return pos;
  }
  return std::string_view::npos;
}

// Whether a note is of a value that only the DOS machine knows.
bool onlyTheDosMachineKnows(const ExpansionNote& note) {
  return note.kind == ExpansionNote::Kind::kUnsetVariable || note.kind == ExpansionNote::Kind::kInternalVariable ||
         note.kind == ExpansionNote::Kind::kUnknownFunction;
}

class Expander {
 public:
  // keepUnknown: a value only the DOS machine knows stays as written.
  Expander(const Variables& variables, std::string_view batchName, bool keepUnknown = false)
      : variables_(variables), batchName_(batchName), keepUnknown_(keepUnknown) {}

  void expand(std::string_view command, Expansion& out) const {
    bool quoted = false;
    std::size_t pos = 0;
    while (pos < command.size()) {
      const char byte = command[pos];
      if (byte == kBackQuote) quoted = !quoted;
      if (quoted || byte != '%') {
        out.text += byte;
        ++pos;
        continue;
      }
      pos = percent(command, pos, out);
    }
  }

 private:
  // Expands the "%" at pos; returns the position after what it took.
  std::size_t percent(std::string_view command, std::size_t pos, Expansion& out) const {
    const char next = pos + 1 < command.size() ? command[pos + 1] : '\0';
    if (next == '%') {
      out.text += '%';
      return pos + 2;
    }
    if (isAsciiDigit(next)) {
      // Batch arguments: the menu runs with none, so only %0 has a value.
      if (next == '0') {
        out.text += batchName_;
      } else {
        note(out, ExpansionNote::Kind::kArgument, std::string(1, next));
      }
      return pos + 2;
    }
    if (next == '#') {
      out.text += '0';  // the number of batch arguments
      return pos + 2;
    }
    if (next == '&') return pos + 2;  // all the arguments: none
    if (next == '?') {
      note(out, ExpansionNote::Kind::kInternalVariable, "?");
      if (keepUnknown_) out.text += "%?";
      return pos + 2;
    }
    if (next == '@') {
      if (const std::size_t end = function(command, pos, out); end != 0) return end;
    }
    if (isNameByte(next)) {
      std::size_t end = pos + 1;
      while (end < command.size() && isNameByte(command[end])) ++end;
      const std::string name = upperCased(command.substr(pos + 1, end - pos - 1));
      const auto found = variables_.find(name);
      // A "%" right after a name ends it.
      const std::size_t after = end < command.size() && command[end] == '%' ? end + 1 : end;
      if (found != variables_.end()) {
        out.text += found->second;
      } else {
        note(out, name[0] == '_' ? ExpansionNote::Kind::kInternalVariable : ExpansionNote::Kind::kUnsetVariable,
             name);
        if (keepUnknown_) out.text += command.substr(pos, after - pos);
      }
      return after;
    }
    if (next == '"') {
      // Kept before a double quote, as 4DOS was seen to keep it: "%" is a lone percent sign.
      out.text += '%';
      return pos + 1;
    }
    note(out, ExpansionNote::Kind::kDroppedPercent);
    return pos + 1;  // a "%" that starts no name is dropped
  }

  // A variable function "%@name[...]" at pos: its result, and the position
  // after the "]"; 0 when the text there is no function call.
  std::size_t function(std::string_view command, std::size_t pos, Expansion& out) const {
    std::size_t open = pos + 2;
    while (open < command.size() && isNameByte(command[open])) ++open;
    if (open == pos + 2 || open >= command.size() || command[open] != '[') return 0;
    const std::size_t close = closingBracket(command, open);
    if (close == std::string_view::npos) return 0;
    const std::string name = upperCased(command.substr(pos + 2, open - pos - 2));
    // The arguments are expanded first, so %@upper[%key] sees the key.
    Expansion inner;
    Expander(variables_, batchName_).expand(command.substr(open + 1, close - open - 1), inner);
    const bool unknownInside = std::any_of(inner.notes.begin(), inner.notes.end(), onlyTheDosMachineKnows);
    for (ExpansionNote& innerNote : inner.notes) note(out, innerNote.kind, std::move(innerNote.name));
    const std::optional<std::string> result = functionResult(name, functionArguments(inner.text));
    if (!result) note(out, ExpansionNote::Kind::kUnknownFunction, "@" + name);
    if (keepUnknown_ && (!result || unknownInside)) {
      out.text += command.substr(pos, close + 1 - pos);
    } else if (result) {
      out.text += *result;
    }
    return close + 1;
  }

  const Variables& variables_;
  std::string_view batchName_;
  bool keepUnknown_;
};

}  // namespace

Expansion expandPercentsNoting(std::string_view command, const Variables& variables, std::string_view batchName) {
  Expansion expansion;
  Expander(variables, batchName).expand(command, expansion);
  return expansion;
}

std::string expandPercents(std::string_view command, const Variables& variables, std::string_view batchName) {
  return expandPercentsNoting(command, variables, batchName).text;
}

std::string expandPercentsAsTold(std::string_view command, const Variables& variables, std::string_view batchName) {
  Expansion expansion;
  Expander(variables, batchName, true).expand(command, expansion);
  return expansion.text;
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
