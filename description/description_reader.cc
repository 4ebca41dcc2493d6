#include "description/description_reader.h"

#include <algorithm>
#include <string>

#include "run/failure_handler.h"

namespace tolva {
namespace {

constexpr std::int64_t kLongestKey = 4;

// Seven header lines: the six colours and the border style.
void loadColoursAndBorder(LineReader& reader, MenuHeader& header, std::size_t holdAtMost) {
  header.screenFg = reader.readLineText(holdAtMost);
  header.screenBg = reader.readLineText(holdAtMost);
  header.textFg = reader.readLineText(holdAtMost);
  header.textBg = reader.readLineText(holdAtMost);
  header.boxFg = reader.readLineText(holdAtMost);
  header.boxBg = reader.readLineText(holdAtMost);
  // Two bytes tell a valid style from a longer line.
  reader.readTrimmedLine(2, header.borderStyle);
}

// Exactly "1" to "4": one character whose value as a digit is 1 to 4.
void checkBorderStyle(RunContext& run, const std::string& style) {
  const bool valid = style.size() == 1 && style[0] >= '1' && style[0] <= '4';
  if (!valid) raiseFailure(run, FailureCode::kBadBorderStyle, Site::kStop);
}

// Entry i against every entry before it, keys compared byte for byte.
void checkDuplicateKey(RunContext& run, const LoadedDescription& loaded, std::size_t i) {
  const std::string_view key = loaded.entries[i].key.value();
  for (std::size_t j = 0; j < i; ++j) {
    if (loaded.entries[j].key.value() == key) raiseFailure(run, FailureCode::kSameKey, Site::kStop);
  }
}

// Reads the next three lines into the entry's description (cut to its
// width), command (whole, held up to holdAtMost bytes) and key.
void readEntry(LineReader& reader, MenuEntry& entry, std::size_t holdAtMost) {
  std::string kept;
  reader.readTrimmedLine(kDescriptionWidth, kept);
  entry.description.store(kept);
  entry.command = reader.readLineText(holdAtMost);
  reader.readTrimmedLine(kKeyWidth, kept);
  entry.key.store(kept);
}

// The version of the open description that the texts placed in it belong to.
void noteDescriptionVersion(RunContext& run, LoadedDescription& loaded) {
  if (!run.description) return;  // an absorbed failure left it closed; the next read says so
  const VersionResult now = run.description->version();
  if (now.failure != FailureCode::kNone) raiseFailure(run, now.failure, Site::kLoadOpen);
  loaded.descriptionVersion = now.version;
}

}  // namespace

std::int64_t countEntries(RunContext& run) {
  openDescription(run, Site::kCountOpen);
  if (run.description) run.countedDescription = run.description->identity();
  LineReader reader(run, Site::kCountRead);
  // Every line is counted; only the key lines, the 11th, 14th, ..., are
  // measured, and the first one too long stops the pass there.
  const LineReader::Scan scan =
      reader.scanToEnd(kHeaderLines + kLinesPerEntry, kLinesPerEntry, kLongestKey);
  if (scan.tooLong) raiseFailure(run, FailureCode::kKeyTooLong, Site::kStop);
  const std::int64_t counter = scan.lines - kHeaderLines;
  closeDescription(run);
  if (counter < 0 || counter % kLinesPerEntry != 0) {
    raiseFailure(run, FailureCode::kWrongLineCount, Site::kStop);
  }
  return counter / kLinesPerEntry;
}

void loadDescription(RunContext& run, std::int64_t count, LoadedDescription& loaded,
                     std::size_t holdAtMost) {
  if (count > kMaxEntries) raiseFailure(run, FailureCode::kTooManyEntries, Site::kStop);
  if (count <= 0) raiseFailure(run, FailureCode::kSubscriptOutOfRange, Site::kCreateEntries);
  loaded.entries.assign(static_cast<std::size_t>(count), MenuEntry{});

  openDescription(run, Site::kLoadOpen);
  noteDescriptionVersion(run, loaded);
  LineReader reader(run, Site::kLoadRead);
  loadColoursAndBorder(reader, loaded.header, holdAtMost);
  checkBorderStyle(run, loaded.header.borderStyle);
  loaded.header.title = reader.readLineText(holdAtMost);
  loaded.menuWidth = loaded.header.title.length();

  for (std::size_t i = 0; i < loaded.entries.size(); ++i) {
    readEntry(reader, loaded.entries[i], holdAtMost);
    const auto width = static_cast<std::int64_t>(loaded.entries[i].description.value().size());
    loaded.menuWidth = std::max(loaded.menuWidth, width);
    checkDuplicateKey(run, loaded, i);
  }
}

}  // namespace tolva
