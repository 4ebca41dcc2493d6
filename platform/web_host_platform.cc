// The browser's host: a page has no terminal and no disk of its own, so the
// console, the DOS disk and the files by path are all in memory. The page
// puts a description on the disk and reads what a run writes there.
#include <functional>
#include <map>
#include <optional>

#include "platform/command_tail.h"
#include "platform/host_platform.h"
#include "platform/memory_console.h"
#include "platform/memory_file_system.h"

namespace tolva {
namespace {

// Files by path, exactly as named.
class WebHostFiles final : public HostFiles {
 public:
  HostFileRead readStart(const std::string& path, std::size_t limit) override {
    const auto found = files_.find(path);
    if (found == files_.end()) return {{}, 0, FailureCode::kFileNotFound};
    return {found->second.substr(0, limit), found->second.size(), FailureCode::kNone};
  }
  FailureCode writeWhole(const std::string& path, std::string_view bytes) override {
    files_[path] = std::string(bytes);
    return FailureCode::kNone;
  }
  std::optional<FileIdentity> identify(const std::string& path) override {
    if (!files_.contains(path)) return std::nullopt;
    return FileIdentity{0, std::hash<std::string>{}(path)};
  }
  // The page has files but no folders: nothing to mount as a drive.
  HostEntry locate(const std::string& path) override {
    if (!files_.contains(path)) return {};
    return {HostEntry::Kind::kFile, path};
  }
  HostEntry findEntry(const std::string&, std::string_view) override { return {}; }

 private:
  std::map<std::string, std::string> files_;
};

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
  WebHostFiles hostFiles_;
};

}  // namespace

std::unique_ptr<HostPlatform> makeHostPlatform() { return std::make_unique<WebHostPlatform>(); }

}  // namespace tolva
