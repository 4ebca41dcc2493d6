/*
 * Owns the pieces a host supplies and lends them out, so what it lends must not be used after it
 * is gone. The console must not be null, since the keyboard request asks it about both ends.
 */
#include "platform/assembled_host_platform.h"

#include "platform/command_tail.h"

namespace tolva {

AssembledHostPlatform::AssembledHostPlatform(std::unique_ptr<Console> console, std::unique_ptr<FileSystem> dosFiles,
                                             std::unique_ptr<HostFiles> hostFiles, RawKeyboardOpener openKeyboard,
                                             std::unique_ptr<CellConsole> cells)
    : console_(std::move(console)),
      dosFiles_(std::move(dosFiles)),
      hostFiles_(std::move(hostFiles)),
      openKeyboard_(std::move(openKeyboard)),
      cells_(std::move(cells)) {}

std::string AssembledHostPlatform::commandTail(int argc, const char* const* argv) const {
  return commandTailFromArguments(argc, argv);
}

std::vector<std::string> AssembledHostPlatform::arguments(int argc, const char* const* argv) const {
  // The test keeps argc 0 from forming a range that runs backwards.
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

std::unique_ptr<RawKeyboard> AssembledHostPlatform::rawKeyboard() {
  // The empty opener is ruled out first because calling an empty std::function throws.
  if (!openKeyboard_ || !console_->inputIsConsole() || !console_->outputIsConsole()) return nullptr;
  return openKeyboard_();
}

}  // namespace tolva
