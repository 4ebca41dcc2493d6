// The program is read by position and never held whole: its texts are
// carried as spans of it, and the description is copied out of it into the
// replacement of OUT, through one buffer. A draft is made from the preview's
// own reading of the program, and written by the same rules.
#include "preview/recovery/to_description.h"

#include <algorithm>
#include <memory>
#include <span>

#include "platform/positioned_input_file.h"
#include "preview/menu/menu_preview.h"
#include "preview/recovery/description_draft.h"
#include "preview/recovery/description_file.h"
#include "preview/recovery/description_recovery.h"
#include "preview/screen/cp437.h"
#include "preview/source/batch_source.h"
#include "preview/source/host_file_message.h"
#include "preview/source/program_name.h"
#include "preview/source/same_file.h"

namespace tolva::preview {
namespace {

constexpr std::size_t kCopyBuffer = 64 * 1024;

// A description to write: its bytes, read as a file, and their number.
struct ToWrite {
  InputFile& file;
  std::uint64_t size;
};

// A description held in memory, as a file.
class HeldDescription final : public PositionedInputFile {
 public:
  explicit HeldDescription(std::string bytes) : bytes_(std::move(bytes)) {}
  ReadResult readAt(std::uint64_t offset, std::span<char> buffer) override {
    if (offset >= bytes_.size()) return {};
    const std::size_t count = std::min(buffer.size(), bytes_.size() - static_cast<std::size_t>(offset));
    std::copy_n(bytes_.data() + offset, count, buffer.data());
    return {count, FailureCode::kNone};
  }
  VersionResult version() override { return {{bytes_.size(), {}}, FailureCode::kNone}; }
  FileIdentity identity() const override { return {}; }
  std::uint64_t size() const { return bytes_.size(); }

 private:
  std::string bytes_;
};

// What stands at OUT already, against the description to write there.
enum class Existing { kNone, kSame, kOther };

struct ExistingCheck {
  Existing existing = Existing::kNone;
  FailureCode failure = FailureCode::kNone;  // it is there, but could not be read
};

// Reads all of [at, at + buffer.size()) of a file, or false.
bool readWhole(InputFile& file, std::uint64_t at, std::span<char> buffer) {
  for (std::size_t have = 0; have < buffer.size();) {
    const ReadResult got = file.readAt(at + have, buffer.subspan(have));
    if (got.count == 0) return false;
    have += got.count;
  }
  return true;
}

// Whether the bytes of an open file are those of the description.
bool holdsTheDescription(InputFile& file, const ToWrite& description) {
  const VersionResult version = file.version();
  if (version.failure != FailureCode::kNone || version.version.size != description.size) return false;
  const auto mine = std::make_unique<char[]>(kCopyBuffer);
  const auto theirs = std::make_unique<char[]>(kCopyBuffer);
  for (std::uint64_t at = 0; at < description.size;) {
    const auto chunk = static_cast<std::size_t>(std::min<std::uint64_t>(kCopyBuffer, description.size - at));
    if (!readWhole(description.file, at, {mine.get(), chunk}) || !readWhole(file, at, {theirs.get(), chunk})) {
      return false;
    }
    if (!std::equal(mine.get(), mine.get() + chunk, theirs.get())) return false;
    at += chunk;
  }
  return true;
}

ExistingCheck checkExisting(HostFiles& files, const std::string& path, const ToWrite& description) {
  const Opened<InputFile> opened = files.openForReading(path);
  if (opened.failure == FailureCode::kFileNotFound || opened.failure == FailureCode::kPathNotFound) return {};
  if (opened.failure != FailureCode::kNone) return {Existing::kOther, opened.failure};
  return {holdsTheDescription(*opened.file, description) ? Existing::kSame : Existing::kOther};
}

// Writes all of the description to the output, uncommitted.
FailureCode copyOut(const ToWrite& description, OutputFile& output) {
  const auto buffer = std::make_unique<char[]>(kCopyBuffer);
  for (std::uint64_t at = 0; at < description.size;) {
    const ReadResult got = description.file.readAt(at, std::span<char>(buffer.get(), kCopyBuffer));
    if (got.count == 0) return got.failure != FailureCode::kNone ? got.failure : FailureCode::kDeviceIoError;
    if (const FailureCode failure = output.write(std::string_view(buffer.get(), got.count));
        failure != FailureCode::kNone) {
      return failure;
    }
    at += got.count;
  }
  return FailureCode::kNone;
}

// One run of --to-description, step by step; each step returns the exit
// status once the run is over.
class DescriptionWriter {
 public:
  DescriptionWriter(const PreviewPlatform& platform, const std::string& batchPath, const std::string& descriptionPath,
                    DescriptionWriting writing)
      : platform_(platform), batchPath_(batchPath), descriptionPath_(descriptionPath), writing_(writing) {}

  int readBack() {
    // 1. The program, opened to be read by position.
    const Opened<InputFile> opened = platform_.hostFiles.openForReading(batchPath_);
    if (opened.failure != FailureCode::kNone) return failed(HostFileUse::kRead, batchPath_, opened.failure);
    const VersionResult before = opened.file->version();
    if (before.failure != FailureCode::kNone) return failed(HostFileUse::kRead, batchPath_, before.failure);
    ProgramBytes program(*opened.file, before.version.size);
    // 2. Its texts, read along the template, or where it departs and why.
    Recovery recovery = recoverDescription(program);
    if (recovery.failure != FailureCode::kNone) return failed(HostFileUse::kRead, batchPath_, recovery.failure);
    if (!recovery.lines) return report(recovery.report, kPreviewFailed);
    // 3. Written whole by the rules of OUT, and put in place only if the
    // program did not change while it was read.
    DescriptionFile description(program, std::move(*recovery.lines));
    return put({description, description.size()}, [&]() -> std::optional<int> {
      if (program.failure() != FailureCode::kNone) return failed(HostFileUse::kRead, batchPath_, program.failure());
      const VersionResult now = opened.file->version();
      if (now.failure == FailureCode::kNone && now.version == before.version) return std::nullopt;
      platform_.err << kProgram << batchPath_ << " changed while it was read (nothing is written)\n";
      return kPreviewFailed;
    });
  }

  int draft() {
    // 1. The menu as the preview reads it, at its key wait.
    const SourceLoad load = loadMenuAt(platform_.hostFiles, batchPath_);
    if (!load.source) {
      platform_.err << load.refusal;
      return kPreviewFailed;
    }
    // 2. The draft, with a warning for each thing it leaves out.
    DescriptionDraft drafted = draftDescription(previewMenu(*load.source, false));
    if (!drafted.description) {
      platform_.err << kProgram << batchPath_ << ": " << drafted.refusal << " (nothing is written)\n";
      return kPreviewFailed;
    }
    drafted.warnings.push_back(programNote("a draft is not a byte-exact round trip: tolva writes a menu of its own "
                                           "layout from " + descriptionPath_ + ", not " + batchPath_ +
                                           "; see it with tolva-preview " + descriptionPath_));
    report(drafted.warnings, kPreviewShown);
    // 3. Written by the rules of OUT.
    HeldDescription description(std::move(*drafted.description));
    return put({description, description.size()}, [] { return std::optional<int>(); });
  }

 private:
  int failed(HostFileUse use, const std::string& path, FailureCode failure) {
    platform_.err << kProgram << hostFileMessage(use, path, failure) << "\n";
    return kPreviewFailed;
  }

  // Every error, warning and note, in the form editors read.
  int report(const std::vector<Warning>& warnings, int status) {
    for (const Warning& warning : warnings) {
      platform_.err << utf8OfCp437(warningLineOf(batchPath_, warning)) << "\n";
    }
    return status;
  }

  // Never over the program itself, nor over another description unasked;
  // the same bytes again are no change. `beforeCommit` may still stop it.
  template <class Check>
  int put(const ToWrite& description, Check&& beforeCommit) {
    if (overTheProgram()) return kPreviewFailed;
    const ExistingCheck existing = checkExisting(platform_.hostFiles, descriptionPath_, description);
    if (existing.existing == Existing::kSame) return kPreviewShown;
    if (existing.existing == Existing::kOther && !writing_.force) return refusedOver(existing.failure);
    const Opened<OutputFile> output = platform_.hostFiles.createForWriting(descriptionPath_);
    if (output.failure != FailureCode::kNone) return failed(HostFileUse::kWrite, descriptionPath_, output.failure);
    const FailureCode failure = copyOut(description, *output.file);
    if (const std::optional<int> stopped = beforeCommit()) return *stopped;
    if (failure != FailureCode::kNone) return failed(HostFileUse::kWrite, descriptionPath_, failure);
    if (const FailureCode committed = output.file->commit(); committed != FailureCode::kNone) {
      return failed(HostFileUse::kWrite, descriptionPath_, committed);
    }
    return kPreviewShown;
  }

  // By any name: a link to it, or its name in another case.
  bool overTheProgram() {
    if (!namesOneFile(platform_.hostFiles, descriptionPath_, batchPath_)) return false;
    platform_.err << kProgram << "will not write the description over " << descriptionPath_
                  << ": it is the batch program read\n";
    return true;
  }

  int refusedOver(FailureCode unread) {
    platform_.err << kProgram << descriptionPath_ << " is there and ";
    if (unread != FailureCode::kNone) {
      platform_.err << "cannot be read to compare (" << hostFileMessage(HostFileUse::kRead, descriptionPath_, unread)
                    << ")";
    } else {
      platform_.err << "holds another description than the one read from " << batchPath_;
    }
    platform_.err << "; give --force to replace it (nothing is written)\n";
    return kPreviewFailed;
  }

  const PreviewPlatform& platform_;
  const std::string& batchPath_;
  const std::string& descriptionPath_;
  DescriptionWriting writing_;
};

}  // namespace

int writeDescriptionOf(const PreviewPlatform& platform, const std::string& batchPath,
                       const std::string& descriptionPath, DescriptionWriting writing) {
  DescriptionWriter writer(platform, batchPath, descriptionPath, writing);
  return writing.draft ? writer.draft() : writer.readBack();
}

}  // namespace tolva::preview
