// The texts read out of a batch program, as spans of it, and the
// description they make: which texts a line of a description can hold, and
// the description's lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "preview/recovery/program_bytes.h"

namespace tolva::preview {

struct FoundChoice {
  Span description, command, key;
  std::uint64_t testAt = 0;  // where the line of its key test starts
};

struct FoundTexts {
  Span screenFg, screenBg, textFg, textBg, boxFg, boxBg, borderStyle, title;
  std::vector<FoundChoice> choices;
};

// A line of the description: a text, ended with CR LF. A text that ends
// with a line feed gets a blank after it, which the reader trims, so that
// the CR of the line end is not kept in the line.
struct RecoveredLine {
  Span text;
  bool blankAfter = false;
};

// The description's lines: the eight of the header, then each choice's
// shown text, command and key.
std::vector<RecoveredLine> descriptionLinesOf(ProgramBytes& program, const FoundTexts& found);

// Why a line of a description cannot hold these bytes whatever blanks
// stand around them (a carriage return not after a line feed, a Ctrl-Z, a
// NUL byte), or nothing.
std::optional<std::string> whyBytesBreakALine(ProgramBytes& program, Span text);

// Why no line of a description gives exactly this text once the reader has
// taken it, or nothing when one does: the bytes above, or a blank at either
// end, which the reader trims.
std::optional<std::string> whyNoLineHolds(ProgramBytes& program, Span text);

// The text in double quotes for a message, cut when it is long.
std::string quotedText(ProgramBytes& program, Span text);

}  // namespace tolva::preview
