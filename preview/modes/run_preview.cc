#include "preview/modes/run_preview.h"

#include "preview/invocation/preview_options.h"
#include "preview/modes/preview_modes.h"

namespace tolva::preview {

int runPreview(const PreviewPlatform& platform, const std::vector<std::string>& arguments) {
  // 1. Read the command line.
  const OptionsParse parse = parsePreviewOptions(arguments);
  // 2. Choose the mode it asks for.
  const ModeChoice choice = parse.options ? chooseMode(*parse.options) : ModeChoice{nullptr, parse.error};
  if (choice.mode == nullptr) {
    previewFailed(platform, choice.refusal);
    platform.err << kUsage;
    return kPreviewFailed;
  }
  // 3. Run it.
  return choice.mode->run(platform, *parse.options);
}

}  // namespace tolva::preview
