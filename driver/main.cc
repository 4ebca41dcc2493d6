// tolva: compiles a menu description into a 4DOS batch menu.
#include "driver/run_tolva.h"
#include "platform/host_platform.h"

int main(int argc, char** argv) {
  const auto host = tolva::makeHostPlatform();
  return tolva::runTolva(tolva::Platform{host->console(), host->dosFiles()}, host->commandTail(argc, argv));
}
