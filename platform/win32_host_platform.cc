// The Windows host: its console, its drives seen as DOS disks, and its files
// by path.
#include "platform/command_tail.h"
#include "platform/host_platform.h"
#include "platform/win32_host.h"

namespace tolva {
namespace {

class Win32HostPlatform final : public HostPlatform {
 public:
  Console& console() override { return *console_; }
  FileSystem& dosFiles() override { return *dosFiles_; }
  HostFiles& hostFiles() override { return *hostFiles_; }

  std::string commandTail(int argc, const char* const* argv) const override {
    return commandTailFromArguments(argc, argv);
  }

  std::vector<std::string> arguments(int argc, const char* const* argv) const override {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
  }

  // The Windows console's keys are not read raw yet: tolva-preview --live
  // refuses here as it does without a terminal.
  std::unique_ptr<RawKeyboard> rawKeyboard() override { return nullptr; }

 private:
  std::unique_ptr<Console> console_ = makeWin32Console();
  std::unique_ptr<FileSystem> dosFiles_ = makeWin32FileSystem();
  std::unique_ptr<HostFiles> hostFiles_ = makeWin32HostFiles();
};

}  // namespace

std::unique_ptr<HostPlatform> makeHostPlatform() { return std::make_unique<Win32HostPlatform>(); }

}  // namespace tolva
