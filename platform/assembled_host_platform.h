// A host's platform put together from the host's own pieces, with the
// command line taken from main's arguments, as POSIX and Windows programs
// get it. Each host's factory (makeHostPlatform) makes one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host_platform.h"

namespace tolva {

// Opens the terminal's keyboard raw; null when it cannot.
using RawKeyboardOpener = std::function<std::unique_ptr<RawKeyboard>()>;

class AssembledHostPlatform final : public HostPlatform {
 public:
  // openKeyboard may be empty: a host whose keys are not read raw; cells
  // may be null: a host whose screens are drawn with a terminal's codes.
  AssembledHostPlatform(std::unique_ptr<Console> console, std::unique_ptr<FileSystem> dosFiles,
                        std::unique_ptr<HostFiles> hostFiles, RawKeyboardOpener openKeyboard = {},
                        std::unique_ptr<CellConsole> cells = nullptr);

  Console& console() override { return *console_; }
  FileSystem& dosFiles() override { return *dosFiles_; }
  HostFiles& hostFiles() override { return *hostFiles_; }
  std::string commandTail(int argc, const char* const* argv) const override;
  std::vector<std::string> arguments(int argc, const char* const* argv) const override;
  std::unique_ptr<RawKeyboard> rawKeyboard() override;
  CellConsole* cellConsole() override { return cells_.get(); }

 private:
  std::unique_ptr<Console> console_;
  std::unique_ptr<FileSystem> dosFiles_;
  std::unique_ptr<HostFiles> hostFiles_;
  RawKeyboardOpener openKeyboard_;
  std::unique_ptr<CellConsole> cells_;
};

}  // namespace tolva
