// tolva-preview: shows a menu as 4DOS would draw it, and what 4DOS will do
// differently from what its author most likely meant.
#include <iostream>

#include "platform/posix_file_system.h"
#include "platform/posix_host_files.h"
#include "preview/run_preview.h"

int main(int argc, char** argv) {
  tolva::PosixHostFiles hostFiles;
  tolva::PosixFileSystem dosFiles;
  const tolva::preview::PreviewPlatform platform{std::cout, std::cerr, tolva::standardOutputIsTerminal(), hostFiles,
                                                 dosFiles};
  return tolva::preview::runPreview(platform, std::vector<std::string>(argv + 1, argv + argc));
}
