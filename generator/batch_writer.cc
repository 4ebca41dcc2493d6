// Each line is gathered in a small buffer and handed to the output file in
// one write; a text too big for the buffer (a title may be any length) is
// passed straight through instead of being copied.
#include "generator/batch_writer.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "run/failure_handler.h"

namespace tolva {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kLabel = "menulabel";
constexpr std::string_view kVariable = "%menuevar";
constexpr std::string_view kIndent = "   ";
constexpr std::string_view kCommandIndent = "        ";
constexpr std::string_view kJumpIndent = "       ";
constexpr char kRuleByte = static_cast<char>(196);
constexpr std::size_t kLineBuffer = 4096;

class LineWriter {
 public:
  explicit LineWriter(RunContext& run) : run_(run) { line_.reserve(kLineBuffer); }

  LineWriter& text(std::string_view bytes) {
    if (line_.size() + bytes.size() <= kLineBuffer) {
      line_.append(bytes);
      return *this;
    }
    flush();
    put(bytes);
    return *this;
  }

  // A sign position (blank or "-"), the digits, one blank.
  LineWriter& item(std::int64_t value) {
    std::array<char, 24> digits{};
    char* start = digits.data();
    if (value >= 0) *start++ = ' ';
    const auto done = std::to_chars(start, digits.data() + digits.size() - 1, value);
    *done.ptr = ' ';
    return text(std::string_view(digits.data(), static_cast<std::size_t>(done.ptr + 1 - digits.data())));
  }

  // count bytes of value 196, in pieces of the buffer's size.
  LineWriter& rule(std::int64_t count) {
    static const std::string kRulePiece(kLineBuffer, kRuleByte);
    for (; count > 0; count -= static_cast<std::int64_t>(kLineBuffer)) {
      const auto piece = static_cast<std::size_t>(std::min<std::int64_t>(count, kLineBuffer));
      text(std::string_view(kRulePiece).substr(0, piece));
    }
    return *this;
  }

  // Ends the line and writes it.
  void end() {
    text(kLineEnd);
    flush();
  }

 private:
  void flush() {
    if (line_.empty()) return;
    put(line_);
    line_.clear();
  }

  void put(std::string_view bytes) {
    if (!run_.batchProgram) {
      raiseFailure(run_, FailureCode::kBadFileNameOrNumber, Site::kWriteOutput);
      return;
    }
    const FailureCode failure = run_.batchProgram->write(bytes);
    if (failure != FailureCode::kNone) raiseFailure(run_, failure, Site::kWriteOutput);
  }

  RunContext& run_;
  std::string line_;
};

void createOutput(RunContext& run) {
  Opened<OutputFile> opened = run.files.createForWriting(run.state.outputPath);
  if (opened.failure != FailureCode::kNone) {
    raiseFailure(run, opened.failure, Site::kCreateOutput);
    return;
  }
  run.batchProgram = std::move(opened.file);
}

// Writes out what is buffered and puts the file in place; closing file
// number 2 when it is not open does nothing.
void closeOutput(RunContext& run) {
  if (!run.batchProgram) return;
  const FailureCode failure = run.batchProgram->commit();
  if (failure != FailureCode::kNone) {
    raiseFailure(run, failure, Site::kCloseOutput);
    return;
  }
  run.batchProgram.reset();
}

// "scrput", row, column, the text colours and a blank; the caller adds the text.
LineWriter& scrput(LineWriter& out, const MenuHeader& header, std::int64_t row, std::int64_t column) {
  return out.text(kIndent).text("scrput").item(row).item(column)
      .text(header.textFg).text(" on ").text(header.textBg).text(" ");
}

void writeScreen(LineWriter& out, const LoadedDescription& loaded, const MenuLayout& layout) {
  const MenuHeader& header = loaded.header;
  const std::int64_t n = loaded.entryCount();
  out.text(":").text(kLabel).end();
  out.text(kIndent).text("cls ").text(header.screenFg).text(" on ").text(header.screenBg).end();
  out.text(kIndent).text("drawbox").item(layout.topRow - 4).item(layout.leftColumn - 2)
      .item(layout.topRow + n + 1).item(layout.leftColumn + layout.menuWidth + 1)
      .text(header.borderStyle).text(" ").text(header.boxFg).text(" on ").text(header.boxBg)
      .text(" fill ").text(header.textBg).end();
  scrput(out, header, layout.topRow - 2, layout.titleColumn).text(header.title).end();
  scrput(out, header, layout.topRow - 1, layout.leftColumn).rule(layout.menuWidth).end();
  for (std::int64_t i = 1; i <= n; ++i) {
    const MenuEntry& entry = loaded.entries[static_cast<std::size_t>(i - 1)];
    scrput(out, header, layout.topRow + i - 1, layout.leftColumn).text(entry.description.value()).end();
  }
  out.text(kIndent).text("screen").item(layout.topRow + n).item(layout.leftColumn).end();
}

void writeKeyTests(LineWriter& out, const LoadedDescription& loaded) {
  out.text(kIndent).text("inkey %").text(kVariable).end();
  out.end();
  for (std::int64_t i = 1; i <= loaded.entryCount(); ++i) {
    const MenuEntry& entry = loaded.entries[static_cast<std::size_t>(i - 1)];
    out.text(kIndent).text(i == 1 ? "iff " : "elseiff ").text("\"").text(kVariable).text("\" == \"")
        .text(entry.key.value()).text("\" then").end();
    out.text(kCommandIndent).text(entry.command).end();
  }
  out.text(kIndent).text("else").end();
  out.text(kJumpIndent).text("beep 200 4").end();
  out.text(kJumpIndent).text("goto ").text(kLabel).end();
  out.text(kIndent).text("endiff").end();
}

}  // namespace

void writeBatchMenu(RunContext& run, const LoadedDescription& loaded, const MenuLayout& layout) {
  createOutput(run);
  LineWriter out(run);
  writeScreen(out, loaded, layout);
  writeKeyTests(out, loaded);
  closeOutput(run);
}

}  // namespace tolva
