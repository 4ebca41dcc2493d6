#include "platform/win32_replacement.h"

#include <algorithm>

#include "platform/file_op.h"
#include "platform/win32_errors.h"

namespace tolva {
namespace {

constexpr std::wstring_view kPrefix = L".tolva-";
constexpr std::wstring_view kSuffix = L".tmp";
// The target's name is cut to this in a temporary name, so that the latter
// stays within the system's limit for a long target name.
constexpr std::size_t kTargetInName = 64;
// Names tried before giving up; a clash needs a live file of this very run.
constexpr unsigned kSerialsTried = 64;
constexpr DWORD kLongestWrite = 1u << 30;
// Attributes a replaced file passes on to the new one.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

std::wstring_view nameInTemporary(std::wstring_view target) { return target.substr(0, kTargetInName); }

FailureCode lastFailure(FileOp op) { return codeFromWin32Error(::GetLastError(), op); }

std::uint64_t ticksOf(const FILETIME& time) {
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The run that made a temporary file, read back from the part of its name
// after the target ("pid-start-serial.tmp"); false when it is no such name.
struct Maker {
  DWORD pid = 0;
  std::uint64_t startTime = 0;
};

bool parseNumber(std::wstring_view text, std::uint64_t& value) {
  if (text.empty() || text.size() > 20) return false;
  value = 0;
  for (const wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - L'0');
  }
  return true;
}

bool makerOf(std::wstring_view rest, Maker& maker) {
  if (!rest.ends_with(kSuffix)) return false;
  rest.remove_suffix(kSuffix.size());
  const std::size_t first = rest.find(L'-');
  const std::size_t second = first == std::wstring_view::npos ? first : rest.find(L'-', first + 1);
  if (second == std::wstring_view::npos) return false;
  std::uint64_t pid = 0;
  std::uint64_t serial = 0;
  if (!parseNumber(rest.substr(0, first), pid) || pid == 0 || pid > 0xFFFFFFFFu ||
      !parseNumber(rest.substr(first + 1, second - first - 1), maker.startTime) ||
      !parseNumber(rest.substr(second + 1), serial)) {
    return false;
  }
  maker.pid = static_cast<DWORD>(pid);
  return true;
}

// True only when the maker's run certainly no longer exists.
bool makerIsGone(const Maker& maker) {
  const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, maker.pid);
  if (process == nullptr) return ::GetLastError() == ERROR_INVALID_PARAMETER;
  bool gone = false;
  DWORD exitCode = 0;
  FILETIME created{}, exited{}, kernel{}, user{};
  if (::GetExitCodeProcess(process, &exitCode) && exitCode != STILL_ACTIVE) {
    gone = true;
  } else if (maker.startTime != 0 && ::GetProcessTimes(process, &created, &exited, &kernel, &user)) {
    gone = ticksOf(created) != maker.startTime;
  }
  ::CloseHandle(process);
  return gone;
}

}  // namespace

ReplacementFile::~ReplacementFile() {
  if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  if (!committed_ && !temporaryName_.empty()) ::DeleteFileW((directory_ + temporaryName_).c_str());
}

FailureCode ReplacementFile::start(const std::wstring& directory, const std::wstring& name, DWORD keptAttributes) {
  directory_ = directory;
  target_ = name;
  keptAttributes_ = keptAttributes & kKeptAttributes;
  removeStaleTemporaries(directory_, target_);
  const DWORD pid = ::GetCurrentProcessId();
  const std::uint64_t startTime = processStartTime(pid);
  for (unsigned serial = 0; serial < kSerialsTried; ++serial) {
    std::wstring candidate = temporaryNameFor(target_, pid, startTime, serial);
    // Shared with no one while it is written: no other run can remove it.
    handle_ = ::CreateFileW((directory_ + candidate).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ != INVALID_HANDLE_VALUE) {
      temporaryName_ = std::move(candidate);
      return FailureCode::kNone;
    }
    const DWORD err = ::GetLastError();
    if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) return codeFromWin32Error(err, FileOp::kCreate);
  }
  return FailureCode::kTooManyFiles;
}

FailureCode ReplacementFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kLongestWrite));
    DWORD put = 0;
    if (!::WriteFile(handle_, bytes.data(), wanted, &put, nullptr)) return lastFailure(FileOp::kWrite);
    if (put == 0) return FailureCode::kDiskFull;
    bytes.remove_prefix(put);
  }
  return FailureCode::kNone;
}

FailureCode ReplacementFile::commit() {
  if (!::FlushFileBuffers(handle_)) return lastFailure(FileOp::kCommit);
  const HANDLE handle = handle_;
  handle_ = INVALID_HANDLE_VALUE;
  if (!::CloseHandle(handle)) return lastFailure(FileOp::kCommit);
  const std::wstring temporary = directory_ + temporaryName_;
  if (keptAttributes_ != 0) ::SetFileAttributesW(temporary.c_str(), keptAttributes_);
  if (!::MoveFileExW(temporary.c_str(), (directory_ + target_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return lastFailure(FileOp::kCommit);
  }
  committed_ = true;
  return FailureCode::kNone;
}

FailureCode mayReplace(const std::wstring& path, DWORD attributes) {
  if ((attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    return FailureCode::kPathFileAccessError;
  }
  // Opened as a writer that would replace it opens it: refused when another
  // program holds it without sharing, or when this user may not write it.
  const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return lastFailure(FileOp::kCreate);
  ::CloseHandle(handle);
  return FailureCode::kNone;
}

std::wstring temporaryNameFor(std::wstring_view target, DWORD pid, std::uint64_t startTime, unsigned serial) {
  std::wstring name(kPrefix);
  name += nameInTemporary(target);
  name += L'.';
  name += std::to_wstring(pid) + L'-' + std::to_wstring(startTime) + L'-' + std::to_wstring(serial);
  name += kSuffix;
  return name;
}

int removeStaleTemporaries(const std::wstring& directory, std::wstring_view target) {
  const std::wstring lead = std::wstring(kPrefix) + std::wstring(nameInTemporary(target)) + L".";
  const std::wstring pattern = directory + lead + L"*" + std::wstring(kSuffix);
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int removed = 0;
  do {
    const std::wstring_view name = found.cFileName;
    Maker maker;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || name.size() <= lead.size() ||
        !makerOf(name.substr(lead.size()), maker) || !makerIsGone(maker)) {
      continue;
    }
    // A file that a live writer holds open cannot be deleted.
    if (::DeleteFileW((directory + std::wstring(name)).c_str())) ++removed;
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return removed;
}

std::uint64_t processStartTime(DWORD pid) {
  const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) return 0;
  FILETIME created{}, exited{}, kernel{}, user{};
  const bool known = ::GetProcessTimes(process, &created, &exited, &kernel, &user);
  ::CloseHandle(process);
  return known ? ticksOf(created) : 0;
}

}  // namespace tolva
