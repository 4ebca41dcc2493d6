/*
 * Gives the DOS path of a batch program, from its place on the drives if it has one and else from
 * its host path, and the path of a file beside it.
 */
#include "preview/dos_batch_path.h"

#include "platform/ascii_text.h"

namespace tolva::preview {
namespace {

constexpr std::string_view kFolder = "c:\\";

}  // namespace

std::string dosBatchPath(std::string_view hostPath, const std::optional<DosPathPlace>& onDrives) {
  if (onDrives) return onDrives->folder.pathOf(onDrives->name.value_or(""));
  const std::size_t slash = hostPath.find_last_of("/\\");
  // Without a slash the whole hostPath is the file name; "Menus/Nineteen.BTM" gives
  // c:\nineteen.btm.
  return std::string(kFolder) + lowerCased(slash == std::string_view::npos ? hostPath : hostPath.substr(slash + 1));
}

std::string dosFilePath(std::string_view batchPath, std::string_view name) {
  const std::size_t slash = batchPath.rfind('\\');
  if (slash == std::string_view::npos) return std::string(kFolder) + lowerCased(name);
  // The backslash is kept: c:\menus\a.btm and "Beta" give c:\menus\beta.
  return std::string(batchPath.substr(0, slash + 1)) + lowerCased(name);
}

}  // namespace tolva::preview
