#include "preview/dos_batch_path.h"

#include "platform/ascii_text.h"

namespace tolva::preview {
namespace {

constexpr std::string_view kFolder = "c:\\";

}  // namespace

std::string dosBatchPath(std::string_view hostPath) {
  const std::size_t slash = hostPath.find_last_of("/\\");
  return std::string(kFolder) + lowerCased(slash == std::string_view::npos ? hostPath : hostPath.substr(slash + 1));
}

std::string dosFilePath(std::string_view name) { return std::string(kFolder) + lowerCased(name); }

}  // namespace tolva::preview
