// tolva-preview: shows a menu as 4DOS would draw it, and what 4DOS will do
// differently from what its author most likely meant.
#include <iostream>

#include "platform/host_platform.h"
#include "preview/run_preview.h"

int main(int argc, char** argv) {
  const auto host = tolva::makeHostPlatform();
  const tolva::preview::PreviewPlatform platform{std::cout, std::cerr, host->console().outputIsConsole(),
                                                 host->hostFiles(), host->dosFiles()};
  return tolva::preview::runPreview(platform, host->arguments(argc, argv));
}
