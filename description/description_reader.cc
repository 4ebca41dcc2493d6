#include "description/description_reader.h"

#include <algorithm>
#include <string>

#include "run/failure_handler.h"

namespace tolva {
namespace {

constexpr std::int64_t kHeaderLines = 8;
constexpr std::int64_t kLinesPerEntry = 3;
constexpr std::int64_t kLongestKey = 4;

// Seven header lines: the six colours and the border style.
void loadColoursAndBorder(LineReader& reader, MenuHeader& header) {
  header.screenFg = reader.readTrimmedLine();
  header.screenBg = reader.readTrimmedLine();
  header.textFg = reader.readTrimmedLine();
  header.textBg = reader.readTrimmedLine();
  header.boxFg = reader.readTrimmedLine();
  header.boxBg = reader.readTrimmedLine();
  header.borderStyle = reader.readTrimmedLine();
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
// width), command (whole) and key.
void readEntry(LineReader& reader, MenuEntry& entry) {
  std::string kept;
  reader.readTrimmedLine(kDescriptionWidth, kept);
  entry.description.store(kept);
  entry.command = reader.readTrimmedLine();
  reader.readTrimmedLine(kKeyWidth, kept);
  entry.key.store(kept);
}

}  // namespace

std::int64_t countEntries(RunContext& run) {
  openDescription(run, Site::kCountOpen);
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

void loadDescription(RunContext& run, std::int64_t count, LoadedDescription& loaded) {
  if (count > kMaxEntries) raiseFailure(run, FailureCode::kTooManyEntries, Site::kStop);
  if (count <= 0) raiseFailure(run, FailureCode::kSubscriptOutOfRange, Site::kCreateEntries);
  loaded.entries.assign(static_cast<std::size_t>(count), MenuEntry{});

  openDescription(run, Site::kLoadOpen);
  LineReader reader(run, Site::kLoadRead);
  loadColoursAndBorder(reader, loaded.header);
  checkBorderStyle(run, loaded.header.borderStyle);
  loaded.header.title = reader.readTrimmedLine();
  loaded.menuWidth = static_cast<std::int64_t>(loaded.header.title.size());

  for (std::size_t i = 0; i < loaded.entries.size(); ++i) {
    readEntry(reader, loaded.entries[i]);
    const auto width = static_cast<std::int64_t>(loaded.entries[i].description.value().size());
    loaded.menuWidth = std::max(loaded.menuWidth, width);
    checkDuplicateKey(run, loaded, i);
  }
}

}  // namespace tolva
