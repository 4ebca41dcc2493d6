// tolva-preview: shows a menu as 4DOS would draw it, and what 4DOS will do
// differently from what its author most likely meant.
#include <cstdlib>
#include <iostream>

#include "platform/posix_file_system.h"
#include "platform/posix_host_files.h"
#include "preview/run_preview.h"

int main(int argc, char** argv) {
  tolva::PosixHostFiles hostFiles;
  tolva::PosixFileSystem dosFiles;
  auto environment = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string_view(value != nullptr ? value : "");
  };
  const tolva::preview::PreviewPlatform platform{
      std::cout, std::cerr, tolva::standardOutputIsTerminal(),
      tolva::preview::terminalColoursOf(environment("COLORTERM"), environment("TERM")), hostFiles, dosFiles};
  return tolva::preview::runPreview(platform, std::vector<std::string>(argv + 1, argv + argc));
}
