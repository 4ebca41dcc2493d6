// The program is read by position and never held whole: its texts are
// carried as spans of it, and the description is copied out of it into the
// replacement of OUT, through one buffer.
#include "preview/recovery/to_description.h"

#include <memory>
#include <span>

#include "preview/recovery/description_file.h"
#include "preview/recovery/description_recovery.h"
#include "preview/screen/cp437.h"
#include "preview/source/host_file_message.h"

namespace tolva::preview {
namespace {

constexpr std::string_view kProgram = "tolva-preview: ";
constexpr std::size_t kCopyBuffer = 64 * 1024;

int failed(const PreviewPlatform& platform, HostFileUse use, const std::string& path, FailureCode failure) {
  platform.err << kProgram << hostFileMessage(use, path, failure) << "\n";
  return kPreviewFailed;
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

}  // namespace

int writeDescriptionOf(const PreviewPlatform& platform, const std::string& batchPath,
                       const std::string& descriptionPath) {
  // 1. The program, opened to be read by position.
  const Opened<InputFile> opened = platform.hostFiles.openForReading(batchPath);
  if (opened.failure != FailureCode::kNone) return failed(platform, HostFileUse::kRead, batchPath, opened.failure);
  const VersionResult before = opened.file->version();
  if (before.failure != FailureCode::kNone) return failed(platform, HostFileUse::kRead, batchPath, before.failure);
  ProgramBytes program(*opened.file, before.version.size);

  // 2. Its texts, read along the template, or where it departs.
  Recovery recovery = recoverDescription(program);
  if (recovery.failure != FailureCode::kNone) return failed(platform, HostFileUse::kRead, batchPath, recovery.failure);
  if (!recovery.lines) {
    platform.err << kProgram << batchPath << ":" << recovery.departure.line
                 << ": not as tolva writes it: " << utf8OfCp437(recovery.departure.how) << " (nothing is written)\n";
    return kPreviewFailed;
  }

  // 3. Never over the program itself.
  const std::optional<FileIdentity> input = platform.hostFiles.identify(batchPath);
  if (input && platform.hostFiles.identify(descriptionPath) == input) {
    platform.err << kProgram << "will not write the description over " << descriptionPath
                 << ": it is the batch program read\n";
    return kPreviewFailed;
  }

  // 4. The description written whole, and put in place only if the program
  // did not change while it was read.
  DescriptionFile description(program, std::move(*recovery.lines));
  const Opened<OutputFile> output = platform.hostFiles.createForWriting(descriptionPath);
  if (output.failure != FailureCode::kNone) {
    return failed(platform, HostFileUse::kWrite, descriptionPath, output.failure);
  }
  if (const FailureCode failure = copyOut(description, *output.file); failure != FailureCode::kNone) {
    if (program.failure() != FailureCode::kNone) return failed(platform, HostFileUse::kRead, batchPath, program.failure());
    return failed(platform, HostFileUse::kWrite, descriptionPath, failure);
  }
  const VersionResult after = opened.file->version();
  if (after.failure != FailureCode::kNone || after.version != before.version) {
    platform.err << kProgram << batchPath << " changed while it was read (nothing is written)\n";
    return kPreviewFailed;
  }
  if (const FailureCode failure = output.file->commit(); failure != FailureCode::kNone) {
    return failed(platform, HostFileUse::kWrite, descriptionPath, failure);
  }
  return kPreviewShown;
}

}  // namespace tolva::preview
