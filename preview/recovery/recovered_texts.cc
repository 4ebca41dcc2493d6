/*
 * Puts the spans found in a program into the order of a description, and tells why a span cannot
 * stand as one line there. The checks build on each other: whyNoLineHolds first asks
 * whyBytesBreakALine about the bytes, then looks at the two ends itself. All of them read through
 * the same ProgramBytes, whose views last only until its next call, so each view is used at once.
 */
#include "preview/recovery/recovered_texts.h"

#include <string_view>

namespace tolva::preview {
namespace {

// The most bytes of a text a message quotes.
constexpr std::size_t kMostQuoted = 120;

}  // namespace

std::vector<RecoveredLine> descriptionLinesOf(ProgramBytes& program, const FoundTexts& found) {
  std::vector<RecoveredLine> lines;
  // The test for an empty text comes first, since text.to - 1 would wrap around for an empty span
  // at 0.
  auto add = [&](Span text) { lines.push_back({text, !text.empty() && program.view(text.to - 1, 1) == "\n"}); };
  for (Span text : {found.screenFg, found.screenBg, found.textFg, found.textBg, found.boxFg, found.boxBg,
                    found.borderStyle, found.title}) {
    add(text);
  }
  for (const FoundChoice& choice : found.choices) {
    add(choice.description);
    add(choice.command);
    add(choice.key);
  }
  return lines;
}

// The searched set is given its length, 3, because a NUL would otherwise end it. In "a\n\r\nb" the
// carriage return passes; in "a\r\nb" it is refused.
std::optional<std::string> whyBytesBreakALine(ProgramBytes& program, Span text) {
  // A carriage return right after a line feed stays in a line, so only any
  // other one departs.
  for (std::uint64_t at = program.findAny(std::string_view("\r\x1a\0", 3), text.from, text.to);
       at != ProgramBytes::kNowhere; at = program.findAny(std::string_view("\r\x1a\0", 3), at + 1, text.to)) {
    const char byte = program.view(at, 1)[0];
    if (byte == '\x1a') return "holds a Ctrl-Z, which would end a description";
    if (byte == '\0') return "holds a NUL byte, which the reader of a description drops";
    // A line feed just before text.from is not part of the text, so a carriage return at its first
    // byte is refused without looking back.
    if (at == text.from || program.view(at - 1, 1) != "\n") {
      return "holds a carriage return, which would end its line in a description";
    }
  }
  return std::nullopt;
}

std::optional<std::string> whyNoLineHolds(ProgramBytes& program, Span text) {
  if (auto why = whyBytesBreakALine(program, text)) return why;
  if (text.empty()) return std::nullopt;
  if (program.view(text.from, 1) == " ") return quotedText(program, text) + " starts with a blank, which tolva would have trimmed";
  if (program.view(text.to - 1, 1) == " ") return quotedText(program, text) + " ends with a blank, which tolva would have trimmed";
  return std::nullopt;
}

// A text of 121 bytes gives its first 120, then the dots and "(121 bytes)"; one of 120 is quoted
// whole.
std::string quotedText(ProgramBytes& program, Span text) {
  if (text.size() <= kMostQuoted) return "\"" + program.text(text) + "\"";
  return "\"" + program.text({text.from, text.from + kMostQuoted}) + "...\" (" + std::to_string(text.size()) +
         " bytes)";
}

}  // namespace tolva::preview
