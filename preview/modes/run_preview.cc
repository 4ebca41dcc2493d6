#include "preview/modes/run_preview.h"

#include "preview/invocation/preview_options.h"
#include "preview/modes/preview_modes.h"

namespace tolva::preview {
namespace {

// The status of a run whose streams hold what it wrote: status, or a failure
// when any of it was lost (a full disk, a closed stream), said on standard
// error where that still takes it.
int checkedStatus(const PreviewPlatform& platform, int status) {
  platform.out.flush();
  platform.err.flush();
  if (platform.out.fail()) {
    previewFailed(platform, "cannot write to standard output: what it shows is lost");
    platform.err.flush();
    return kPreviewFailed;
  }
  return platform.err.fail() ? kPreviewFailed : status;
}

}  // namespace

int runPreview(const PreviewPlatform& platform, const std::vector<std::string>& arguments) {
  // 1. Read the command line.
  const OptionsParse parse = parsePreviewOptions(arguments);
  // 2. Choose the mode it asks for.
  const ModeChoice choice = parse.options ? chooseMode(*parse.options) : ModeChoice{nullptr, parse.error};
  if (choice.mode == nullptr) {
    previewFailed(platform, choice.refusal);
    platform.err << kUsage;
    return checkedStatus(platform, kPreviewFailed);
  }
  // 3. Run it, and 4. check that what it wrote reached its streams.
  return checkedStatus(platform, choice.mode->run(platform, *parse.options));
}

}  // namespace tolva::preview
