#include "platform/assembled_host_platform.h"

#include "platform/command_tail.h"

namespace tolva {

AssembledHostPlatform::AssembledHostPlatform(std::unique_ptr<Console> console, std::unique_ptr<FileSystem> dosFiles,
                                             std::unique_ptr<HostFiles> hostFiles)
    : console_(std::move(console)), dosFiles_(std::move(dosFiles)), hostFiles_(std::move(hostFiles)) {}

std::string AssembledHostPlatform::commandTail(int argc, const char* const* argv) const {
  return commandTailFromArguments(argc, argv);
}

std::vector<std::string> AssembledHostPlatform::arguments(int argc, const char* const* argv) const {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

}  // namespace tolva
