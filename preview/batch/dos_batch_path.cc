#include "preview/batch/dos_batch_path.h"

#include "platform/ascii_text.h"

namespace tolva::preview {
namespace {

constexpr std::string_view kFolder = "c:\\";

}  // namespace

std::string dosBatchPath(std::string_view hostPath, const std::optional<DosPathPlace>& onDrives) {
  if (onDrives) return onDrives->folder.pathOf(onDrives->name.value_or(""));
  const std::size_t slash = hostPath.find_last_of("/\\");
  return std::string(kFolder) + lowerCased(slash == std::string_view::npos ? hostPath : hostPath.substr(slash + 1));
}

std::string dosFilePath(std::string_view batchPath, std::string_view name) {
  // A name with a drive or from the root ("c:\log.txt", "\log.txt") is not in the current folder.
  const DosFolder here = dosPathPlace(batchPath, 'C', {}).folder;
  const DosPathPlace file = dosPathPlace(name, here.drive, {{here.drive, here}});
  return file.folder.pathOf(file.name.value_or(""));
}

}  // namespace tolva::preview
