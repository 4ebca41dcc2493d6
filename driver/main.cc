// tolva: compiles a menu description into a 4DOS batch menu.
#include <cstdio>
#include <new>

#include "driver/run_tolva.h"
#include "platform/host_platform.h"
#include "run/failure_handler.h"

int main(int argc, char** argv) {
  try {
    const auto host = tolva::makeHostPlatform();
    return tolva::runTolva(tolva::Platform{host->console(), host->dosFiles()}, host->commandTail(argc, argv));
  } catch (const std::bad_alloc&) {
    // Memory ran out before the run had its console (runTolva reports its own).
    std::fwrite(tolva::kOutOfMemoryReport.data(), 1, tolva::kOutOfMemoryReport.size(), stdout);
    return tolva::kExitFailure;
  }
}
