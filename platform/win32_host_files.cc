// HostFiles on a Windows host. Paths come from the command line in the
// system's ANSI code page, as main's arguments do.
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/win32_errors.h"
#include "platform/win32_host.h"

namespace tolva {
namespace {

constexpr std::size_t kReadBuffer = 64 * 1024;
constexpr DWORD kLongestWrite = 1u << 30;

std::wstring widePath(const std::string& path) {
  if (path.empty()) return {};
  const int length = ::MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), wide.data(), length);
  return wide;
}

FailureCode lastFailure(FileOp op) { return codeFromWin32Error(::GetLastError(), op); }

class Win32HostFiles final : public HostFiles {
 public:
  HostFileRead readWhole(const std::string& path) override {
    HostFileRead result;
    const std::wstring wide = widePath(path);
    const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      result.failure = lastFailure(FileOp::kOpenForReading);
      return result;
    }
    std::string buffer(kReadBuffer, '\0');
    for (;;) {
      DWORD got = 0;
      if (!::ReadFile(handle, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
        if (::GetLastError() == ERROR_HANDLE_EOF || ::GetLastError() == ERROR_BROKEN_PIPE) break;
        result.failure = lastFailure(FileOp::kRead);
        result.bytes.clear();
        break;
      }
      if (got == 0) break;
      result.bytes.append(buffer.data(), got);
    }
    ::CloseHandle(handle);
    return result;
  }

  FailureCode writeWhole(const std::string& path, std::string_view bytes) override {
    const std::wstring wide = widePath(path);
    const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return lastFailure(FileOp::kCreate);
    FailureCode failure = FailureCode::kNone;
    while (!bytes.empty() && failure == FailureCode::kNone) {
      DWORD put = 0;
      const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kLongestWrite));
      if (!::WriteFile(handle, bytes.data(), wanted, &put, nullptr)) {
        failure = lastFailure(FileOp::kWrite);
      } else if (put == 0) {
        failure = FailureCode::kDiskFull;
      }
      bytes.remove_prefix(put);
    }
    if (!::CloseHandle(handle) && failure == FailureCode::kNone) failure = lastFailure(FileOp::kCommit);
    return failure;
  }
};

}  // namespace

std::unique_ptr<HostFiles> makeWin32HostFiles() { return std::make_unique<Win32HostFiles>(); }

}  // namespace tolva
