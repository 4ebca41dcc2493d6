// A line added or taken out by hand is found by reading the program again
// without it, or with tolva's own line put back, through a view of the
// program with that one change: never a copy of the program.
#include "preview/recovery/departure_report.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "generator/batch_template.h"
#include "platform/ascii_text.h"
#include "platform/positioned_input_file.h"
#include "preview/recovery/recovered_texts.h"

namespace tolva::preview {
namespace {

constexpr std::string_view kNothingWritten = " (nothing is written)";

// The program with the bytes [cut.from, cut.to) replaced by `put`.
class SplicedProgram final : public PositionedInputFile {
 public:
  // The program is held by reference and must outlive this view. An empty `put` only takes the cut
  // out, and an empty cut only puts `put` in before cut.from.
  SplicedProgram(ProgramBytes& program, Span cut, std::string put)
      : program_(program), cut_(cut), put_(std::move(put)) {}

  std::uint64_t size() const { return program_.size() - cut_.size() + put_.size(); }
  // Each call hands over bytes from one stretch: before the cut, the put bytes, or after the cut.
  // The count can fall short of the buffer at a seam, and ProgramBytes::fill asks again until its
  // window is full.
  ReadResult readAt(std::uint64_t offset, std::span<char> buffer) override {
    std::string_view bytes;
    if (offset < cut_.from) {
      bytes = program_.view(offset, static_cast<std::size_t>(std::min<std::uint64_t>(cut_.from - offset, buffer.size())));
    } else if (offset < cut_.from + put_.size()) {
      bytes = std::string_view(put_).substr(static_cast<std::size_t>(offset - cut_.from));
    } else {
      // Past the put bytes, offsets shift back to the program's own: with [10, 14) cut and nothing
      // put, offset 10 reads byte 14; with 5 bytes put at 10 and nothing cut, offset 15 reads byte
      // 10.
      bytes = program_.view(offset - put_.size() + cut_.size(), buffer.size());
    }
    const std::size_t count = std::min(bytes.size(), buffer.size());
    std::copy_n(bytes.data(), count, buffer.data());
    return {count, FailureCode::kNone};
  }
  VersionResult version() override { return {{size(), {}}, FailureCode::kNone}; }
  FileIdentity identity() const override { return {}; }

 private:
  ProgramBytes& program_;
  Span cut_;
  std::string put_;
};

// Whether tolva writes the program with that one change made.
bool readsBackWith(ProgramBytes& program, Span cut, std::string put) {
  // The trial reads through `program` and may refill its window, so a view taken from `program`
  // before this call must not be used after it.
  SplicedProgram spliced(program, cut, std::move(put));
  ProgramBytes changed(spliced, spliced.size());
  return readAlongTemplate(changed).texts.has_value();
}

int lineNumber(std::int64_t line) {
  // Lines and columns are counted in 64 bits; a number too large for int is capped, not wrapped.
  return static_cast<int>(std::min<std::int64_t>(line, std::numeric_limits<int>::max()));
}

Warning error(std::int64_t line, int column, std::string text, WarningCode code) {
  return Warning{lineNumber(line), std::move(text), {}, column, Severity::kError, code};
}

// The bytes of line `line` (from 1), its CR LF included; empty past the end.
Span lineSpan(ProgramBytes& program, std::int64_t line) {
  std::uint64_t from = 0;
  for (std::int64_t k = 1; k < line; ++k) {
    const std::uint64_t end = program.find(kBatchLineEnd, from);
    if (end == ProgramBytes::kNowhere) return {program.size(), program.size()};
    from = end + kBatchLineEnd.size();
  }
  const std::uint64_t end = program.find(kBatchLineEnd, from);
  return {from, end == ProgramBytes::kNowhere ? program.size() : end + kBatchLineEnd.size()};
}

// Whether text stands in the program as a whole line, ended either way.
bool holdsLine(ProgramBytes& program, std::string_view text) {
  for (std::uint64_t at = program.find(text, 0); at != ProgramBytes::kNowhere; at = program.find(text, at + 1)) {
    // Settled before the next view is taken, which may refill the window this one points into. LF
    // alone counts as a line end here, so a program saved with Unix line ends is still recognised.
    const bool starts = at == 0 || program.view(at - 1, 1) == "\n";
    const std::string_view after = program.view(at + text.size(), 1);
    if (starts && (after.empty() || after == "\r" || after == "\n")) return true;
  }
  return false;
}

// Whether the program has tolva's shape: its label first (or second, below
// a line added above it), or the fixed lines every program of tolva ends with.
bool looksWrittenByTolva(ProgramBytes& program) {
  for (std::int64_t line : {1, 2}) {
    const Span span = lineSpan(program, line);
    const std::string start = program.text({span.from, std::min(span.to, span.from + kLabelLine.size() + 1)});
    if (start.starts_with(kLabelLine) && (start.size() == kLabelLine.size() || start.back() == '\r' || start.back() == '\n')) {
      return true;
    }
  }
  int found = 0;
  for (std::string_view fixed : {kInkeyLine, kBeepLine, kGotoLine, kEndiffLine}) found += holdsLine(program, fixed);
  // Two of the four fixed lines suffice, so a program that lost its label and two of them is still
  // taken for tolva's.
  return found >= 2;
}

Warning notFromTolva() {
  return error(1, 0,
               "not written by tolva: it has neither the label \":menulabel\" first nor the lines tolva ends every "
               "menu with; only a program as tolva wrote it can be read back byte for byte. For a menu program of "
               "your own, --draft writes a description from it, as far as the preview reads it" +
                   std::string(kNothingWritten),
               WarningCode::kNotFromTolva);
}

// Lines that end in LF alone, or CR alone, throughout.
std::optional<Warning> otherLineEnds(ProgramBytes& program) {
  // One CR LF anywhere rules this error out. A program without a line end gets none either, and
  // one that has both bytes but no such pair is told of LF.
  if (program.find(kBatchLineEnd, 0) != ProgramBytes::kNowhere) return std::nullopt;
  const bool lf = program.findAny("\n", 0, program.size()) != ProgramBytes::kNowhere;
  const bool cr = program.findAny("\r", 0, program.size()) != ProgramBytes::kNowhere;
  if (!lf && !cr) return std::nullopt;
  return error(1, 0,
               std::string("its lines end in ") + (lf ? "LF" : "CR") +
                   " alone, and tolva ends every line with CR LF (the file was saved or copied with " +
                   (lf ? "Unix" : "old Mac") + " line ends): convert it back, with unix2dos or the editor's setting" +
                   std::string(kNothingWritten),
               WarningCode::kLineEnds);
}

bool isEchoOff(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.remove_suffix(1);
  // One leading @ is dropped, as are the blanks at the end: "@ECHO OFF \r\n" becomes "ECHO OFF"
  // and matches, but a blank in front does not.
  if (line.starts_with('@')) line.remove_prefix(1);
  return equalIgnoringCase(line, "echo off");
}

// A line added by hand at the departing line or just above it.
std::optional<Warning> addedLine(ProgramBytes& program, std::int64_t line) {
  // The line above is tried too, since a reading may take an added line for a text and depart one
  // line later. The departing line comes first, so it is named when taking out either would do.
  for (const std::int64_t added : {line, line - 1}) {
    if (added < 1) continue;
    const Span span = lineSpan(program, added);
    if (span.empty() || !readsBackWith(program, span, "")) continue;
    const std::string shown = program.text({span.from, std::min(span.to, span.from + 120)});
    if (added == 1 && isEchoOff(shown)) {
      return error(1, 1,
                   "\"" + std::string(withoutTrailingBlanks(shown.substr(0, shown.find('\r')))) +
                       "\" was added above the label: tolva's programs start with \":menulabel\" (echo is as 4DOS "
                       "has it); delete this line and the program reads back" + std::string(kNothingWritten),
                   WarningCode::kAddedLine);
    }
    return error(added, 1,
                 "this line was added by hand: tolva writes no such line here; delete it and the program reads back" +
                     std::string(kNothingWritten),
                 WarningCode::kAddedLine);
  }
  return std::nullopt;
}

// A line of tolva's taken out by hand where the program departs.
std::optional<Warning> missingLine(ProgramBytes& program, const FoundDeparture& found, std::int64_t line) {
  if (!found.tolvaLine) return std::nullopt;
  const Span span = lineSpan(program, line);
  // The line goes in before the departing line, or at the very end when the program stops short.
  // The cut {at, at} is empty, so nothing is taken out.
  const std::uint64_t at = found.at >= program.size() ? program.size() : span.from;
  if (!readsBackWith(program, {at, at}, *found.tolvaLine + std::string(kBatchLineEnd))) return std::nullopt;
  return error(line, 1,
               "a line is missing here: tolva writes \"" + *found.tolvaLine +
                   "\" at this line; put it back and the program reads back" + std::string(kNothingWritten),
               WarningCode::kMissingLine);
}

int columnOf(ProgramBytes& program, std::uint64_t at) {
  // Column 0 stands for the end of the program, where there is no byte to point at. Elsewhere
  // columns count from 1: a departure 4 bytes into its line is at column 5.
  if (at >= program.size()) return 0;
  return lineNumber(static_cast<std::int64_t>(at - program.lineStart(at)) + 1);
}

// The departure as it stands: a changed text or number where every text was
// read but tolva lays the menu out otherwise, else a line tolva does not write.
std::vector<Warning> departure(ProgramBytes& program, const FoundDeparture& found, const Departure& numbered) {
  const int column = columnOf(program, found.at);
  if (found.kind != FoundDeparture::Kind::kPlain) {
    return {error(numbered.line, column,
                  numbered.how +
                      ": a text or a number of the menu was changed by hand after tolva wrote it, and tolva lays the "
                      "menu out for its texts (the box, the title's place, the rule); change the description and let "
                      "tolva write the program" + std::string(kNothingWritten),
                  WarningCode::kChangedText)};
  }
  return {error(numbered.line, column, "not as tolva writes it: " + numbered.how + std::string(kNothingWritten),
                WarningCode::kNotAsTolvaWrites),
          programNote("only a program as tolva wrote it is read back byte for byte; --draft writes a description "
                      "from one changed by hand, as far as the preview reads it")};
}

}  // namespace

Departure numberedDeparture(ProgramBytes& program, const TemplateReading& reading) {
  // Inside the program, the line is the count of CR LF pairs before the place, plus 1. At the end
  // it is the last line there is: "a\r\nb\r\n" and "a\r\nb" both give 2, and an empty program
  // gives 1.
  auto lineOf = [&](std::uint64_t at) -> std::int64_t {
    if (at < program.size()) return static_cast<std::int64_t>(program.lineEndsBefore(at)) + 1;
    const auto ends = static_cast<std::int64_t>(program.lineEndsBefore(program.size()));
    return std::max<std::int64_t>(1, ends + (program.endsWithLineEnd() ? 0 : 1));
  };
  const FoundDeparture& found = reading.departure;
  Departure numbered{lineOf(found.at), found.how};
  if (found.lineOf) numbered.how += std::to_string(lineOf(*found.lineOf) + found.linePlus) + found.howAfter;
  if (reading.gaveUp) {
    numbered.how += " (after " + std::to_string(kMostTries) +
                    " readings of texts that hold pieces of the template, given up)";
  }
  return numbered;
}

std::vector<Warning> departureReport(ProgramBytes& program, const TemplateReading& reading) {
  // The checks go from the whole program to the single line, and the first that fits is the
  // answer. Line ends come before addedLine and missingLine, which count lines by CR LF and would
  // take a program with LF alone for one line.
  const Departure numbered = numberedDeparture(program, reading);
  if (program.size() > 0) {
    if (!looksWrittenByTolva(program)) return {notFromTolva()};
    if (auto ends = otherLineEnds(program)) return {*ends};
    // After a search that gave up no trial is made, as each would begin such a search anew.
    if (!reading.gaveUp) {
      if (auto added = addedLine(program, numbered.line)) return {*added};
      if (auto missing = missingLine(program, reading.departure, numbered.line)) return {*missing};
    }
  }
  return departure(program, reading.departure, numbered);
}

}  // namespace tolva::preview
