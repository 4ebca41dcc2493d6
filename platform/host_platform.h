// Everything a program takes from the host it runs on, behind one interface.
// Each program gets its host's platform from makeHostPlatform(); which host
// that is, the build decides (platform/CMakeLists.txt).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/cell_console.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/host_files.h"
#include "platform/raw_keyboard.h"

namespace tolva {

class HostPlatform {
 public:
  virtual ~HostPlatform() = default;
  // Standard input and output; it also says whether each is a terminal.
  virtual Console& console() = 0;
  // The disk as DOS sees it: files by DOS path.
  virtual FileSystem& dosFiles() = 0;
  // Whole files by host path, for the tools beside the compiler.
  virtual HostFiles& hostFiles() = 0;
  // The command tail DOS would hand the program, made from main's arguments.
  virtual std::string commandTail(int argc, const char* const* argv) const = 0;
  // The arguments after the program's name, each as given.
  virtual std::vector<std::string> arguments(int argc, const char* const* argv) const = 0;
  // The terminal's keys, read raw until the result is destroyed; null when
  // standard input or standard output is no terminal, or the host has none.
  virtual std::unique_ptr<RawKeyboard> rawKeyboard() = 0;
  // Standard output as a console drawn cell by cell (the Windows console),
  // where screens are shown as its cells; null where they are shown with a
  // terminal's codes or as text.
  virtual CellConsole* cellConsole() { return nullptr; }
};

std::unique_ptr<HostPlatform> makeHostPlatform();

}  // namespace tolva
