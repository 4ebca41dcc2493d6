#include "driver/file_names.h"

#include <string>

#include "platform/ascii_text.h"
#include "run/failure_handler.h"

namespace tolva {
namespace {

// The first dot of the last name of the path (after the last backslash or
// slash), or npos: a dot in a folder name belongs to the folder.
std::size_t extensionDot(std::string_view path) {
  const auto separator = path.find_last_of("\\/");
  const std::size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
  return path.find('.', nameStart);
}

}  // namespace

void deriveFileNames(RunContext& run) {
  const std::string name = run.state.descriptionPath;
  const std::string trimmed = lowerCased(trimmedOfBlanks(name));
  if (trimmed.find(' ') != std::string::npos) raiseFailure(run, FailureCode::kUsage, Site::kStop);
  if (trimmed.empty()) raiseFailure(run, FailureCode::kFileNotFound, Site::kExistenceTest);
  const auto dot = extensionDot(trimmed);
  // Without a dot the name keeps the blanks around it, so the extension is
  // appended after them.
  const std::string base = dot == std::string::npos ? lowerCased(name) : trimmed.substr(0, dot);
  run.state.outputPath = base + std::string(kBatchExtension);
  run.state.descriptionPath =
      dot == std::string::npos ? base + std::string(kDescriptionExtension) : trimmed;
}

}  // namespace tolva
