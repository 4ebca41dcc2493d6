/*
 * Runs tolva against a console and a file system held in memory, and compares its output with the
 * program while it is being written. RoundTripFiles hands tolva a description built from the
 * program's own spans for reading and a ComparingOutput for writing. The comparer fills the
 * caller's RoundTrip through a reference: write finds the first difference, and commit settles the
 * outcome. An exit code other than kExitNormal replaces all of that with tolva's console text.
 */
#include "preview/recovery/round_trip_check.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "driver/run_tolva.h"
#include "generator/batch_template.h"
#include "platform/memory_console.h"
#include "run/run_context.h"
#include "preview/recovery/description_file.h"

namespace tolva::preview {
namespace {

constexpr std::string_view kDescriptionName = "recover.mnu";
// The most bytes of tolva's line kept for a message.
constexpr std::size_t kMostLineKept = 160;

// What tolva writes, compared with the program as it comes; it keeps only
// the line it is in, cut short, and where the two first differ.
class ComparingOutput final : public OutputFile {
 public:
  ComparingOutput(ProgramBytes& program, RoundTrip& result) : program_(program), result_(result) {}

  // The bytes written so far, tolvaSize, are also the place in the program to compare next. A view
  // may be shorter than asked, so a full match of it only leads to another pass. If the program
  // has 10 bytes and tolva writes 12, the first pass matches 10, the second gets an empty view,
  // and differsAt becomes 10.
  FailureCode write(std::string_view bytes) override {
    while (!differs_ && !bytes.empty()) {
      const std::string_view given = program_.view(result_.tolvaSize, bytes.size());
      const auto same = static_cast<std::size_t>(
          std::mismatch(given.begin(), given.end(), bytes.begin(), bytes.begin() + given.size()).first - given.begin());
      // The matching bytes are followed before differs_ is set, so a line that ends within them is
      // not taken for the line that differs.
      follow(bytes.substr(0, same));
      bytes.remove_prefix(same);
      if (same < given.size() || given.empty()) {
        differs_ = true;
        result_.differsAt = result_.tolvaSize;
      }
    }
    // Once the two differ, the comparing stops but the rest is still followed, for the total size
    // and for the remainder of the differing line.
    follow(bytes);
    return FailureCode::kNone;
  }

  // Catches a program that goes on after tolva's output: when tolva writes 90 bytes that match a
  // program of 100, differsAt is 90.
  FailureCode commit() override {
    if (!differs_ && result_.tolvaSize != program_.size()) {
      differs_ = true;
      result_.differsAt = result_.tolvaSize;
    }
    // The differing line may not have been ended by a later CR LF, so what is kept of it is taken
    // here.
    if (differs_ && !lineTaken_) takeLine();
    result_.outcome = differs_ ? RoundTrip::Outcome::kDiffers : RoundTrip::Outcome::kSame;
    return FailureCode::kNone;
  }

 private:
  // Counts what tolva wrote, its line ends, and keeps the start of its line.
  void follow(std::string_view bytes) {
    result_.tolvaSize += bytes.size();
    if (crPending_ && !bytes.empty() && bytes.front() == '\n') {
      if (!line_.empty() && line_.back() == '\r') line_.pop_back();
      endLine();
      bytes.remove_prefix(1);
    }
    for (std::size_t end = bytes.find(kBatchLineEnd); end != std::string_view::npos; end = bytes.find(kBatchLineEnd)) {
      keep(bytes.substr(0, end));
      endLine();
      bytes.remove_prefix(end + kBatchLineEnd.size());
    }
    keep(bytes);
    crPending_ = !bytes.empty() && bytes.back() == '\r';
  }

  void keep(std::string_view bytes) {
    // A line may arrive in several pieces: two of 100 bytes leave 100 and then 60 of them, and set
    // cut_.
    const std::size_t room = kMostLineKept - std::min(line_.size(), kMostLineKept);
    if (bytes.size() > room) cut_ = true;
    line_.append(bytes.substr(0, room));
  }

  void endLine() {
    ++result_.tolvaLineEnds;
    // The first line to end after the difference is the one that holds it; lineTaken_ stops later
    // lines from replacing it.
    if (differs_ && !lineTaken_) takeLine();
    line_.clear();
    cut_ = false;
  }

  void takeLine() {
    lineTaken_ = true;
    result_.tolvaLine = cut_ ? line_ + "..." : line_;
    result_.tolvaLineCut = cut_;
  }

  ProgramBytes& program_;
  RoundTrip& result_;
  std::string line_;
  bool cut_ = false;  // bytes of the line were not kept
  bool crPending_ = false;
  bool differs_ = false;
  bool lineTaken_ = false;
};

// The one description to read, and the output compared.
class RoundTripFiles final : public FileSystem {
 public:
  // Only references are kept, so the program, the lines and the result must outlive this object
  // and the files it opens.
  RoundTripFiles(ProgramBytes& program, const std::vector<RecoveredLine>& lines, RoundTrip& result)
      : program_(program), lines_(lines), result_(result) {}

  Opened<InputFile> openForReading(std::string_view) override {
    return {std::make_unique<DescriptionFile>(program_, lines_), FailureCode::kNone};
  }
  Opened<OutputFile> createForWriting(std::string_view) override {
    return {std::make_unique<ComparingOutput>(program_, result_), FailureCode::kNone};
  }
  // Every name leads to the one description.
  std::optional<FileIdentity> identify(std::string_view) override { return FileIdentity{}; }

 private:
  ProgramBytes& program_;
  const std::vector<RecoveredLine>& lines_;
  RoundTrip& result_;
};

}  // namespace

RoundTrip checkRoundTrip(ProgramBytes& program, const std::vector<RecoveredLine>& lines) {
  RoundTrip result;
  MemoryConsole console;
  RoundTripFiles files(program, lines, result);
  if (runTolva(Platform{console, files}, kDescriptionName) != kExitNormal) {
    const std::string& output = console.output;
    // Drops the counts and any difference noted before tolva gave up; a fresh RoundTrip already
    // has the outcome kRefused.
    result = RoundTrip{};
    result.report = output.starts_with(kBanner) ? output.substr(kBanner.size()) : output;
  }
  return result;
}

}  // namespace tolva::preview
