#include "preview/recovery/to_description.h"

#include <limits>

#include "preview/recovery/description_recovery.h"
#include "preview/screen/cp437.h"
#include "preview/source/host_file_message.h"
#include "preview/source/program_name.h"

namespace tolva::preview {

int writeDescriptionOf(const PreviewPlatform& platform, const std::string& batchPath,
                       const std::string& descriptionPath) {
  const HostFileRead read = platform.hostFiles.readStart(batchPath, std::numeric_limits<std::size_t>::max());
  if (read.failure != FailureCode::kNone) {
    platform.err << kProgram << hostFileMessage(HostFileUse::kRead, batchPath, read.failure) << "\n";
    return kPreviewFailed;
  }
  const RecoveredDescription recovered = recoverDescription(read.bytes);
  if (!recovered.description) {
    platform.err << kProgram << batchPath << ":" << recovered.departure.line
                 << ": not as tolva writes it: " << utf8OfCp437(recovered.departure.how)
                 << " (nothing is written)\n";
    return kPreviewFailed;
  }
  const std::optional<FileIdentity> input = platform.hostFiles.identify(batchPath);
  if (input && platform.hostFiles.identify(descriptionPath) == input) {
    platform.err << kProgram << "will not write the description over " << descriptionPath
                 << ": it is the batch program read\n";
    return kPreviewFailed;
  }
  const FailureCode failure = platform.hostFiles.writeWhole(descriptionPath, *recovered.description);
  if (failure != FailureCode::kNone) {
    platform.err << kProgram << hostFileMessage(HostFileUse::kWrite, descriptionPath, failure) << "\n";
    return kPreviewFailed;
  }
  return kPreviewShown;
}

}  // namespace tolva::preview
