// The Windows host: its console, its drives seen as DOS disks, and its files
// by path. While it lives, a console shows UTF-8 text and ANSI colour codes,
// as tolva-preview writes them; the console's own code page is put back when
// the program ends.
#include <windows.h>

#include <cstdlib>

#include "platform/command_tail.h"
#include "platform/host_platform.h"
#include "platform/win32_host.h"

namespace tolva {
namespace {

UINT savedOutputCodePage = 0;

void restoreOutputCodePage() {
  if (savedOutputCodePage != 0) ::SetConsoleOutputCP(savedOutputCodePage);
}

void prepareConsoleOutput() {
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (!::GetConsoleMode(output, &mode)) return;
  ::SetConsoleMode(output, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  const UINT codePage = ::GetConsoleOutputCP();
  if (codePage != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
    savedOutputCodePage = codePage;
    std::atexit(restoreOutputCodePage);
  }
}

class Win32HostPlatform final : public HostPlatform {
 public:
  Win32HostPlatform() { prepareConsoleOutput(); }

  Console& console() override { return *console_; }
  FileSystem& dosFiles() override { return *dosFiles_; }
  HostFiles& hostFiles() override { return *hostFiles_; }

  std::string commandTail(int argc, const char* const* argv) const override {
    return commandTailFromArguments(argc, argv);
  }

  std::vector<std::string> arguments(int argc, const char* const* argv) const override {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
  }

 private:
  std::unique_ptr<Console> console_ = makeWin32Console();
  std::unique_ptr<FileSystem> dosFiles_ = makeWin32FileSystem();
  std::unique_ptr<HostFiles> hostFiles_ = makeWin32HostFiles();
};

}  // namespace

std::unique_ptr<HostPlatform> makeHostPlatform() { return std::make_unique<Win32HostPlatform>(); }

}  // namespace tolva
