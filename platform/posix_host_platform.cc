// The POSIX host: its console, its file system seen as a DOS disk, and its
// files by path.
#include "platform/command_tail.h"
#include "platform/host_platform.h"
#include "platform/posix_host.h"

namespace tolva {
namespace {

class PosixHostPlatform final : public HostPlatform {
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

  std::unique_ptr<RawKeyboard> rawKeyboard() override {
    if (!console_->inputIsConsole() || !console_->outputIsConsole()) return nullptr;
    return makePosixRawKeyboard();
  }

 private:
  std::unique_ptr<Console> console_ = makePosixConsole();
  std::unique_ptr<FileSystem> dosFiles_ = makePosixFileSystem();
  std::unique_ptr<HostFiles> hostFiles_ = makePosixHostFiles();
};

}  // namespace

std::unique_ptr<HostPlatform> makeHostPlatform() { return std::make_unique<PosixHostPlatform>(); }

}  // namespace tolva
