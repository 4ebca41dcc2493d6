// tolva: compiles a menu description into a 4DOS batch menu.
#include "driver/run_tolva.h"
#include "platform/command_tail.h"
#include "platform/posix_console.h"
#include "platform/posix_file_system.h"

int main(int argc, char** argv) {
  tolva::PosixConsole console;
  tolva::PosixFileSystem files;
  const tolva::Platform platform{console, files};
  return tolva::runTolva(platform, tolva::commandTailFromArguments(argc, argv));
}
