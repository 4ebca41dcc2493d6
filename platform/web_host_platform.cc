// The browser's host: a page has no terminal and no disk of its own, so the
// console, the DOS disk and the files by path are all in memory, the files
// by path on the same disk. The page puts a description on the disk and
// reads what a run writes there.
#include "platform/command_tail.h"
#include "platform/host_platform.h"
#include "platform/memory_console.h"
#include "platform/memory_file_system.h"
#include "platform/memory_host_files.h"

namespace tolva {
namespace {

class WebHostPlatform final : public HostPlatform {
 public:
  Console& console() override { return console_; }
  FileSystem& dosFiles() override { return dosFiles_; }
  HostFiles& hostFiles() override { return hostFiles_; }

  std::string commandTail(int argc, const char* const* argv) const override {
    return commandTailFromArguments(argc, argv);
  }

  std::vector<std::string> arguments(int argc, const char* const* argv) const override {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
  }

  // A page takes its keys from the browser's own events.
  std::unique_ptr<RawKeyboard> rawKeyboard() override { return nullptr; }

 private:
  MemoryConsole console_;
  MemoryFileSystem dosFiles_;
  MemoryHostFiles hostFiles_{dosFiles_};
};

}  // namespace

std::unique_ptr<HostPlatform> makeHostPlatform() { return std::make_unique<WebHostPlatform>(); }

}  // namespace tolva
