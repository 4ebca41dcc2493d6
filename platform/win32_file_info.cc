/*
 * Opens files to learn their identity and version, and reads open ones at given offsets. The
 * look-ups by path open a handle, query it and close it before returning, while
 * Win32HandleInputFile keeps its handle until it is destroyed and shares the same version query. A
 * failed look-up by path comes back empty; a failed read or version query carries a failure code.
 */
#include "platform/win32_file_info.h"

#include <algorithm>

#include "platform/win32_errors.h"

namespace tolva {
namespace {

// ReadFile takes a 32-bit count; without this cap a 4 GiB buffer would turn into a request for 0
// bytes.
constexpr DWORD kLongestRead = 1u << 30;

// Widening comes before the shift, as a 32-bit value cannot be shifted by 32: joined(1, 2) is
// 4294967298.
std::uint64_t joined(DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; }

}  // namespace

std::wstring wideHostPath(const std::string& path) {
  // The conversion treats a length of 0 as an error, so an empty path is answered here.
  if (path.empty()) return {};
  const int length = ::MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), wide.data(), length);
  return wide;
}

HANDLE openToInspect(const std::wstring& path) {
  // FILE_FLAG_BACKUP_SEMANTICS is what lets a folder be opened.
  return ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::optional<FileIdentity> identityAt(const std::wstring& path) {
  const HANDLE handle = openToInspect(path);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(handle, &info);
  ::CloseHandle(handle);
  if (!known) return std::nullopt;
  return identityOf(info);
}

Win32HandleInputFile::~Win32HandleInputFile() { ::CloseHandle(handle_); }

ReadResult Win32HandleInputFile::readAt(std::uint64_t offset, std::span<char> buffer) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), kLongestRead));
  if (::ReadFile(handle_, buffer.data(), wanted, &got, &at)) return {got, FailureCode::kNone};
  // With an offset given, a read that starts at the end of the file fails with this error; callers
  // see 0 bytes and no failure.
  if (::GetLastError() == ERROR_HANDLE_EOF) return {0, FailureCode::kNone};
  return {0, codeFromWin32Error(::GetLastError(), FileOp::kRead)};
}

VersionResult versionOfHandle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  FILE_BASIC_INFO times{};
  if (!::GetFileInformationByHandle(handle, &info) ||
      !::GetFileInformationByHandleEx(handle, FileBasicInfo, &times, sizeof times)) {
    return {{}, codeFromWin32Error(::GetLastError(), FileOp::kRead)};
  }
  VersionResult result;
  result.version.size = joined(info.nFileSizeHigh, info.nFileSizeLow);
  // The change time comes from the second query alone; it also moves when just the attributes
  // change.
  result.version.marks = {info.dwVolumeSerialNumber, joined(info.nFileIndexHigh, info.nFileIndexLow),
                          static_cast<std::uint64_t>(times.LastWriteTime.QuadPart),
                          static_cast<std::uint64_t>(times.ChangeTime.QuadPart)};
  return result;
}

std::optional<FileVersion> versionAt(const std::wstring& path) {
  const HANDLE handle = openToInspect(path);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const VersionResult result = versionOfHandle(handle);
  ::CloseHandle(handle);
  if (result.failure != FailureCode::kNone) return std::nullopt;
  return result.version;
}

VersionResult Win32HandleInputFile::version() { return versionOfHandle(handle_); }

}  // namespace tolva
