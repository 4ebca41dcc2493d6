// Each line is gathered in a small buffer and handed to the output file in
// one write; a text too big for the buffer (a title may be any length) is
// passed straight through instead of being copied. A text left in the
// description is copied from it through a buffer of fixed size, and the
// program is put in place only if the description's name still leads to the
// file and the version it was read from.
#include "generator/batch_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "generator/batch_template.h"
#include "run/failure_handler.h"

namespace tolva {
namespace {

constexpr std::size_t kLineBuffer = 4096;
// Bytes per read of a text copied from the description, and per write of a
// long rule: few system calls, little memory.
constexpr std::size_t kCopyBuffer = 256 * 1024;

// Removes the NUL bytes from bytes, in place; returns how many remain.
std::size_t withoutNuls(std::span<char> bytes) {
  char* const end = bytes.data() + bytes.size();
  char* out = std::find(bytes.data(), end, '\0');
  for (const char* in = out; in != end; ++in) {
    if (*in != '\0') *out++ = *in;
  }
  return static_cast<std::size_t>(out - bytes.data());
}

class LineWriter {
 public:
  explicit LineWriter(RunContext& run) : run_(run) { line_.reserve(kLineBuffer); }

  LineWriter& lineText(const LineText& line) {
    if (line.isHeld()) return text(std::string_view(line.held()));
    flush();
    copyFromDescription(line.from(), line.to());
    return *this;
  }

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

  // count bytes of value 196: a short rule in the line's buffer, a long one
  // in pieces of the copy buffer's size.
  LineWriter& rule(std::int64_t count) {
    if (count <= 0) return *this;
    if (count <= static_cast<std::int64_t>(kLineBuffer)) {
      if (line_.size() + static_cast<std::size_t>(count) > kLineBuffer) flush();
      line_.append(static_cast<std::size_t>(count), kRuleByte);
      return *this;
    }
    flush();
    std::fill_n(copyBuffer(), kCopyBuffer, kRuleByte);
    for (; count > 0; count -= static_cast<std::int64_t>(kCopyBuffer)) {
      const auto piece = static_cast<std::size_t>(std::min<std::int64_t>(count, kCopyBuffer));
      put(std::string_view(copyBuffer(), piece));
    }
    return *this;
  }

  // Ends the line and writes it.
  void end() {
    text(kBatchLineEnd);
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

  char* copyBuffer() {
    if (!copy_) copy_ = std::make_unique<char[]>(kCopyBuffer);
    return copy_.get();
  }

  // Copies bytes [from, to) of the open description, less its NULs. A file
  // that ends before `to` has changed since the texts were found.
  void copyFromDescription(std::uint64_t from, std::uint64_t to) {
    if (!run_.description) {
      raiseFailure(run_, FailureCode::kBadFileNameOrNumber, Site::kCopyDescription);
      return;
    }
    char* const buffer = copyBuffer();
    while (from < to) {
      const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(to - from, kCopyBuffer));
      const ReadResult got = run_.description->readAt(from, std::span<char>(buffer, want));
      if (got.failure != FailureCode::kNone) {
        raiseFailure(run_, got.failure, Site::kCopyDescription);
        return;
      }
      if (got.count == 0) {
        raiseFailure(run_, kDescriptionChanged, Site::kCopyDescription);
        return;
      }
      from += got.count;
      put(std::string_view(buffer, withoutNuls(std::span<char>(buffer, got.count))));
    }
  }

  RunContext& run_;
  std::string line_;
  std::unique_ptr<char[]> copy_;  // made at the first long text or rule
};

void createOutput(RunContext& run) {
  Opened<OutputFile> opened = run.files.createForWriting(run.state.outputPath);
  if (opened.failure != FailureCode::kNone) {
    raiseFailure(run, opened.failure, Site::kCreateOutput);
    return;
  }
  run.batchProgram = std::move(opened.file);
}

// Whether descriptionPath still leads to the open description, and to the
// file the first pass read: an editor that saves by writing a new file and
// renaming it over the old one leaves the run reading the old one.
bool stillTheDescriptionNamed(RunContext& run) {
  const FileIdentity open = run.description->identity();
  const std::optional<FileIdentity> named = run.files.identify(run.state.descriptionPath);
  return named && *named == open && open == run.countedDescription;
}

// The program is the description's only if the description is still the
// file and the version its texts were read from: one changed in place or
// replaced under the run (a text may still be copied from it, and a program
// newer than its description is never made again) fails the run.
void checkDescriptionUnchanged(RunContext& run, const LoadedDescription& loaded) {
  // The loading pass leaves the description open; without it nothing was
  // read from a file (a text copied from it has failed already).
  if (!run.description) return;
  const VersionResult now = run.description->version();
  if (now.failure != FailureCode::kNone) {
    raiseFailure(run, now.failure, Site::kCheckDescription);
  } else if (now.version != loaded.descriptionVersion || !stillTheDescriptionNamed(run)) {
    raiseFailure(run, kDescriptionChanged, Site::kCheckDescription);
  }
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
  return out.text(kScrputStart).item(row).item(column)
      .lineText(header.textFg).text(kColourJoin).lineText(header.textBg).text(" ");
}

void writeScreen(LineWriter& out, const LoadedDescription& loaded, const MenuLayout& layout) {
  const MenuHeader& header = loaded.header;
  const std::int64_t n = loaded.entryCount();
  out.text(kLabelLine).end();
  out.text(kClsStart).lineText(header.screenFg).text(kColourJoin).lineText(header.screenBg).end();
  out.text(kDrawboxStart).item(layout.topRow - 4).item(layout.leftColumn - 2)
      .item(layout.topRow + n + 1).item(layout.leftColumn + layout.menuWidth + 1)
      .text(header.borderStyle).text(" ").lineText(header.boxFg).text(kColourJoin).lineText(header.boxBg)
      .text(kBoxFill).lineText(header.textBg).end();
  scrput(out, header, layout.topRow - 2, layout.titleColumn).lineText(header.title).end();
  scrput(out, header, layout.topRow - 1, layout.leftColumn).rule(layout.menuWidth).end();
  for (std::int64_t i = 1; i <= n; ++i) {
    const MenuEntry& entry = loaded.entries[static_cast<std::size_t>(i - 1)];
    scrput(out, header, layout.topRow + i - 1, layout.leftColumn).text(entry.description.value()).end();
  }
  out.text(kScreenStart).item(layout.topRow + n).item(layout.leftColumn).end();
}

void writeKeyTests(LineWriter& out, const LoadedDescription& loaded) {
  out.text(kInkeyLine).end();
  out.end();
  for (std::int64_t i = 1; i <= loaded.entryCount(); ++i) {
    const MenuEntry& entry = loaded.entries[static_cast<std::size_t>(i - 1)];
    out.text(i == 1 ? kFirstTestStart : kNextTestStart).text(entry.key.value()).text(kTestEnd).end();
    out.text(kCommandIndent).lineText(entry.command).end();
  }
  out.text(kElseLine).end();
  out.text(kBeepLine).end();
  out.text(kGotoLine).end();
  out.text(kEndiffLine).end();
}

}  // namespace

void writeBatchMenu(RunContext& run, const LoadedDescription& loaded, const MenuLayout& layout) {
  createOutput(run);
  LineWriter out(run);
  writeScreen(out, loaded, layout);
  writeKeyTests(out, loaded);
  checkDescriptionUnchanged(run, loaded);
  closeOutput(run);
}

}  // namespace tolva
