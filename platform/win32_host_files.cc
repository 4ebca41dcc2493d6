// HostFiles on a Windows host. Paths come from the command line in the
// system's ANSI code page, as main's arguments do. A page is written through
// the same replacement as the batch program.
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/win32_errors.h"
#include "platform/win32_file_info.h"
#include "platform/win32_host.h"
#include "platform/win32_replacement.h"

namespace tolva {
namespace {

constexpr std::size_t kReadBuffer = 64 * 1024;

std::string narrowPath(const std::wstring& path) {
  if (path.empty()) return {};
  const int length =
      ::WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), narrow.data(), length, nullptr,
                        nullptr);
  return narrow;
}

HostEntry::Kind kindAt(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return HostEntry::Kind::kNothing;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return HostEntry::Kind::kFolder;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return HostEntry::Kind::kOther;
  return HostEntry::Kind::kFile;
}

FailureCode lastFailure(FileOp op) { return codeFromWin32Error(::GetLastError(), op); }

// Reads from handle until limit bytes are in bytes or the file ends.
FailureCode readUpTo(HANDLE handle, std::size_t limit, std::string& bytes) {
  std::string buffer(kReadBuffer, '\0');
  while (bytes.size() < limit) {
    DWORD got = 0;
    const DWORD wanted = static_cast<DWORD>(std::min(buffer.size(), limit - bytes.size()));
    if (!::ReadFile(handle, buffer.data(), wanted, &got, nullptr)) {
      if (::GetLastError() == ERROR_HANDLE_EOF) break;
      return lastFailure(FileOp::kRead);
    }
    if (got == 0) break;
    bytes.append(buffer.data(), got);
  }
  return FailureCode::kNone;
}

class Win32HostFiles final : public HostFiles {
 public:
  HostFileRead readStart(const std::string& path, std::size_t limit) override {
    HostFileRead result;
    const HANDLE handle = ::CreateFileW(wideHostPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      result.failure = lastFailure(FileOp::kOpenForReading);
      return result;
    }
    // A folder cannot be opened this way; a device or a pipe is refused.
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
      ::CloseHandle(handle);
      result.failure = FailureCode::kPathFileAccessError;
      return result;
    }
    result.failure = readUpTo(handle, limit, result.bytes);
    // The size when reading ended, in case the file grew meanwhile.
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(handle, &size)) result.size = static_cast<std::uint64_t>(size.QuadPart);
    ::CloseHandle(handle);
    if (result.failure != FailureCode::kNone) result.bytes.clear();
    result.size = std::max<std::uint64_t>(result.size, result.bytes.size());
    return result;
  }

  FailureCode writeWhole(const std::string& path, std::string_view bytes) override {
    const std::wstring target = wideHostPath(path);
    const std::size_t split = target.find_last_of(L"\\/:");
    const std::wstring directory = split == std::wstring::npos ? L"" : target.substr(0, split + 1);
    const std::wstring name = split == std::wstring::npos ? target : target.substr(split + 1);
    if (name.empty()) return FailureCode::kPathNotFound;
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      if (const FailureCode refused = mayReplace(target, attributes); refused != FailureCode::kNone) return refused;
    } else if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
      return lastFailure(FileOp::kCreate);
    }
    ReplacementFile replacement;
    const DWORD kept = attributes == INVALID_FILE_ATTRIBUTES ? 0 : attributes;
    if (const FailureCode failure = replacement.start(directory, name, kept); failure != FailureCode::kNone) {
      return failure;
    }
    if (const FailureCode failure = replacement.write(bytes); failure != FailureCode::kNone) return failure;
    return replacement.commit();
  }

  std::optional<FileIdentity> identify(const std::string& path) override { return identityAt(wideHostPath(path)); }

  HostEntry locate(const std::string& path) override {
    const std::wstring wide = wideHostPath(path);
    const DWORD length = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0) return {};
    std::wstring full(length, L'\0');
    const DWORD written = ::GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    full.resize(written);
    const HostEntry::Kind kind = kindAt(full);
    if (kind == HostEntry::Kind::kNothing) return {};
    return {kind, narrowPath(full)};
  }

  // The Windows file system itself finds names without regard to case; the
  // entry found is named as the folder spells it.
  HostEntry findEntry(const std::string& folder, std::string_view name) override {
    if (name.empty() || name.find_first_of("\\/:*?") != std::string_view::npos) return {};
    std::string path = folder;
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    const std::size_t folderLength = path.size();
    path += name;
    const HostEntry::Kind kind = kindAt(wideHostPath(path));
    if (kind == HostEntry::Kind::kNothing) return {};
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(wideHostPath(path).c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      path = path.substr(0, folderLength) + narrowPath(found.cFileName);
      ::FindClose(search);
    }
    return {kind, path};
  }
};

}  // namespace

std::unique_ptr<HostFiles> makeWin32HostFiles() { return std::make_unique<Win32HostFiles>(); }

}  // namespace tolva
