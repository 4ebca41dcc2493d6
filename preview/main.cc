// tolva-preview: shows a menu as 4DOS would draw it, and what 4DOS will do
// differently from what its author most likely meant.
#include <cstdlib>
#include <iostream>

#include "platform/host_platform.h"
#include "preview/modes/out_of_memory.h"
#include "preview/modes/run_preview.h"

namespace {

int runOnHost(int argc, char** argv) {
  const auto host = tolva::makeHostPlatform();
  // What the terminal says of its colours; the screen is drawn to suit.
  auto environment = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string_view(value != nullptr ? value : "");
  };
  const tolva::preview::PreviewPlatform platform{
      std::cout,
      std::cerr,
      host->console().outputIsConsole(),
      tolva::preview::terminalColoursOf(environment("COLORTERM"), environment("TERM")),
      host->hostFiles(),
      host->dosFiles(),
      [&host] { return host->rawKeyboard(); },
      host->cellConsole()};
  return tolva::preview::runPreview(platform, host->arguments(argc, argv));
}

}  // namespace

int main(int argc, char** argv) {
  return tolva::preview::stoppingWhenOutOfMemory(std::cerr, [&] { return runOnHost(argc, argv); });
}
