// The program is read by position and never held whole: its texts are
// carried as spans of it, and the description is copied out of it into the
// replacement of OUT, through one buffer.
#include "preview/recovery/to_description.h"

#include <algorithm>
#include <memory>
#include <span>

#include "preview/recovery/description_file.h"
#include "preview/recovery/description_recovery.h"
#include "preview/screen/cp437.h"
#include "preview/source/host_file_message.h"
#include "preview/source/program_name.h"
#include "preview/source/same_file.h"

namespace tolva::preview {
namespace {

constexpr std::size_t kCopyBuffer = 64 * 1024;

// What stands at OUT already, against the description to write there.
enum class Existing { kNone, kSame, kOther };

struct ExistingCheck {
  Existing existing = Existing::kNone;
  FailureCode failure = FailureCode::kNone;  // it is there, but could not be read
};

// Whether the bytes of an open file are those of the description.
bool holdsTheDescription(InputFile& file, DescriptionFile& description) {
  const VersionResult version = file.version();
  if (version.failure != FailureCode::kNone || version.version.size != description.size()) return false;
  const auto mine = std::make_unique<char[]>(kCopyBuffer);
  const auto theirs = std::make_unique<char[]>(kCopyBuffer);
  for (std::uint64_t at = 0; at < description.size();) {
    const ReadResult got = description.readAt(at, std::span<char>(mine.get(), kCopyBuffer));
    if (got.count == 0) return false;
    std::size_t have = 0;
    while (have < got.count) {
      const ReadResult read = file.readAt(at + have, std::span<char>(theirs.get() + have, got.count - have));
      if (read.count == 0) return false;
      have += read.count;
    }
    if (!std::equal(mine.get(), mine.get() + got.count, theirs.get())) return false;
    at += got.count;
  }
  return true;
}

ExistingCheck checkExisting(HostFiles& files, const std::string& path, DescriptionFile& description) {
  const Opened<InputFile> opened = files.openForReading(path);
  if (opened.failure == FailureCode::kFileNotFound || opened.failure == FailureCode::kPathNotFound) return {};
  if (opened.failure != FailureCode::kNone) return {Existing::kOther, opened.failure};
  return {holdsTheDescription(*opened.file, description) ? Existing::kSame : Existing::kOther};
}

// Writes all of the description to the output, uncommitted.
FailureCode copyOut(DescriptionFile& description, OutputFile& output) {
  const auto buffer = std::make_unique<char[]>(kCopyBuffer);
  for (std::uint64_t at = 0; at < description.size();) {
    const ReadResult got = description.readAt(at, std::span<char>(buffer.get(), kCopyBuffer));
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
  DescriptionWriter(const PreviewPlatform& platform, const std::string& batchPath, const std::string& descriptionPath)
      : platform_(platform), batchPath_(batchPath), descriptionPath_(descriptionPath) {}

  int run(bool force) {
    // 1. The program, opened to be read by position.
    const Opened<InputFile> opened = platform_.hostFiles.openForReading(batchPath_);
    if (opened.failure != FailureCode::kNone) return failed(HostFileUse::kRead, batchPath_, opened.failure);
    const VersionResult before = opened.file->version();
    if (before.failure != FailureCode::kNone) return failed(HostFileUse::kRead, batchPath_, before.failure);
    ProgramBytes program(*opened.file, before.version.size);
    // 2. Its texts, read along the template, or where it departs.
    Recovery recovery = recoverDescription(program);
    if (recovery.failure != FailureCode::kNone) return failed(HostFileUse::kRead, batchPath_, recovery.failure);
    if (!recovery.lines) return departed(recovery.report);
    // 3. Never over the program itself, nor over another description unasked.
    if (overTheProgram()) return kPreviewFailed;
    DescriptionFile description(program, std::move(*recovery.lines));
    const ExistingCheck existing = checkExisting(platform_.hostFiles, descriptionPath_, description);
    if (existing.existing == Existing::kSame) return kPreviewShown;
    if (existing.existing == Existing::kOther && !force) return refusedOver(existing.failure);
    // 4. Written whole, and put in place only if the program did not
    // change while it was read.
    return write(description, program, *opened.file, before.version);
  }

 private:
  int failed(HostFileUse use, const std::string& path, FailureCode failure) {
    platform_.err << kProgram << hostFileMessage(use, path, failure) << "\n";
    return kPreviewFailed;
  }

  // Every error and note of the report, in the form editors read.
  int departed(const std::vector<Warning>& report) {
    for (const Warning& warning : report) platform_.err << utf8OfCp437(warningLineOf(batchPath_, warning)) << "\n";
    return kPreviewFailed;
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

  int write(DescriptionFile& description, ProgramBytes& program, InputFile& file, const FileVersion& read) {
    const Opened<OutputFile> output = platform_.hostFiles.createForWriting(descriptionPath_);
    if (output.failure != FailureCode::kNone) return failed(HostFileUse::kWrite, descriptionPath_, output.failure);
    if (const FailureCode failure = copyOut(description, *output.file); failure != FailureCode::kNone) {
      if (program.failure() != FailureCode::kNone) return failed(HostFileUse::kRead, batchPath_, program.failure());
      return failed(HostFileUse::kWrite, descriptionPath_, failure);
    }
    const VersionResult now = file.version();
    if (now.failure != FailureCode::kNone || now.version != read) {
      platform_.err << kProgram << batchPath_ << " changed while it was read (nothing is written)\n";
      return kPreviewFailed;
    }
    if (const FailureCode failure = output.file->commit(); failure != FailureCode::kNone) {
      return failed(HostFileUse::kWrite, descriptionPath_, failure);
    }
    return kPreviewShown;
  }

  const PreviewPlatform& platform_;
  const std::string& batchPath_;
  const std::string& descriptionPath_;
};

}  // namespace

int writeDescriptionOf(const PreviewPlatform& platform, const std::string& batchPath,
                       const std::string& descriptionPath, bool force) {
  return DescriptionWriter(platform, batchPath, descriptionPath).run(force);
}

}  // namespace tolva::preview
