#include "preview/dos_batch_path.h"

namespace tolva::preview {
namespace {

constexpr std::string_view kFolder = "c:\\";

}  // namespace

std::string dosBatchPath(std::string_view hostPath) {
  const std::size_t slash = hostPath.find_last_of("/\\");
  std::string path(kFolder);
  for (const char byte : slash == std::string_view::npos ? hostPath : hostPath.substr(slash + 1)) {
    path += (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte - 'A' + 'a') : byte;
  }
  return path;
}

}  // namespace tolva::preview
