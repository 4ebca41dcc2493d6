// Windows resolves names as DOS does (without regard to case, a trailing dot
// meaning no extension), so a DOS path only needs its separators and empty
// steps made plain before the system sees it. The batch program is written
// to a temporary file beside its target, flushed, and moved over the target
// only when complete, so a failed run never leaves a damaged program.
#include "platform/win32_host.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos_path.h"
#include "platform/win32_errors.h"

namespace tolva {
namespace {

constexpr std::size_t kWriteBuffer = 64 * 1024;
constexpr DWORD kLongestRead = 1u << 30;
constexpr std::wstring_view kTemporaryPrefix = L".tolva-";
constexpr std::wstring_view kTemporarySuffix = L".tmp";
// Temporary names tried before the creation gives up: one per run is the
// rule, the rest only step past files left by killed runs of the same id.
constexpr int kTemporaryTries = 100;

// What makes two open names the same file.
struct FileIdentity {
  DWORD volume = 0;
  DWORD indexHigh = 0;
  DWORD indexLow = 0;
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// A DOS path as Windows takes it: "\" between the steps, empty steps
// dropped (so that "\\x" cannot become a network name), trailing dots gone.
// The name check has made sure that every byte is printable ASCII.
struct HostPath {
  FailureCode failure = FailureCode::kNone;
  std::wstring directory;  // the containing folder, ending in "\" or ":", or empty
  std::wstring name;       // the last step
  std::wstring full() const { return directory + name; }
};

std::wstring widened(std::string_view ascii) { return std::wstring(ascii.begin(), ascii.end()); }

HostPath hostPath(std::string_view dosPath) {
  HostPath out;
  out.failure = checkDosName(dosPath);
  if (out.failure != FailureCode::kNone) return out;
  std::string_view rest = dosPath;
  if (hasDriveLetter(dosPath)) {
    out.directory = widened(dosPath.substr(0, 2));
    rest.remove_prefix(2);
    // A drive the system does not know, or cannot address, is unavailable.
    const std::wstring root = out.directory + L"\\";
    const UINT type = ::GetDriveTypeW(root.c_str());
    if (type == DRIVE_NO_ROOT_DIR || type == DRIVE_UNKNOWN) {
      out.failure = FailureCode::kDeviceUnavailable;
      return out;
    }
  }
  const DosPathParts parts = splitDosPath(rest);
  if (parts.components.empty()) {
    out.failure = FailureCode::kFileNotFound;
    return out;
  }
  if (parts.fromRoot) out.directory += L"\\";
  for (std::size_t i = 0; i + 1 < parts.components.size(); ++i) {
    out.directory += widened(withoutTrailingDot(parts.components[i])) + L"\\";
  }
  out.name = widened(withoutTrailingDot(parts.components.back()));
  return out;
}

FailureCode lastFailure(FileOp op) { return codeFromWin32Error(::GetLastError(), op); }

class Win32FileSystem;

class Win32InputFile final : public InputFile {
 public:
  Win32InputFile(Win32FileSystem& owner, HANDLE handle, FileIdentity identity)
      : owner_(owner), handle_(handle), identity_(identity) {}
  ~Win32InputFile() override;
  Win32InputFile(const Win32InputFile&) = delete;
  Win32InputFile& operator=(const Win32InputFile&) = delete;

  ReadResult read(std::span<char> buffer) override {
    DWORD got = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), kLongestRead));
    if (::ReadFile(handle_, buffer.data(), wanted, &got, nullptr)) return {got, FailureCode::kNone};
    if (::GetLastError() == ERROR_HANDLE_EOF) return {0, FailureCode::kNone};
    return {0, lastFailure(FileOp::kRead)};
  }

 private:
  Win32FileSystem& owner_;
  HANDLE handle_;
  FileIdentity identity_;
};

class Win32OutputFile final : public OutputFile {
 public:
  Win32OutputFile(HANDLE handle, std::wstring temporary, std::wstring target)
      : handle_(handle), temporary_(std::move(temporary)), target_(std::move(target)) {
    buffer_.reserve(kWriteBuffer);
  }
  ~Win32OutputFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    if (!committed_) ::DeleteFileW(temporary_.c_str());
  }
  Win32OutputFile(const Win32OutputFile&) = delete;
  Win32OutputFile& operator=(const Win32OutputFile&) = delete;

  FailureCode write(std::string_view bytes) override {
    if (buffer_.size() + bytes.size() > kWriteBuffer) {
      if (const FailureCode failure = flush(); failure != FailureCode::kNone) return failure;
    }
    if (bytes.size() >= kWriteBuffer) return writeOut(bytes);
    buffer_.append(bytes);
    return FailureCode::kNone;
  }

  FailureCode commit() override {
    if (const FailureCode failure = flush(); failure != FailureCode::kNone) return failure;
    if (!::FlushFileBuffers(handle_)) return lastFailure(FileOp::kCommit);
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(handle)) return lastFailure(FileOp::kCommit);
    if (!::MoveFileExW(temporary_.c_str(), target_.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return lastFailure(FileOp::kCommit);
    }
    committed_ = true;
    return FailureCode::kNone;
  }

 private:
  FailureCode flush() {
    const FailureCode failure = writeOut(buffer_);
    buffer_.clear();
    return failure;
  }

  FailureCode writeOut(std::string_view bytes) {
    while (!bytes.empty()) {
      const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kLongestRead));
      DWORD put = 0;
      if (!::WriteFile(handle_, bytes.data(), wanted, &put, nullptr)) return lastFailure(FileOp::kWrite);
      if (put == 0) return FailureCode::kDiskFull;
      bytes.remove_prefix(put);
    }
    return FailureCode::kNone;
  }

  HANDLE handle_;
  std::wstring temporary_;
  std::wstring target_;
  std::string buffer_;
  bool committed_ = false;
};

// What is known of an existing file before it is replaced.
struct ExistingFile {
  bool exists = false;
  FailureCode failure = FailureCode::kNone;
  FileIdentity identity;
  DWORD attributes = 0;
  std::wstring name;  // its name as the folder spells it
};

ExistingFile lookAt(const HostPath& where) {
  ExistingFile out;
  const std::wstring path = where.full();
  // Opened only to read its identity and attributes: no other program is
  // disturbed, and a folder opens too.
  const HANDLE handle =
      ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD err = ::GetLastError();
    if (err != ERROR_FILE_NOT_FOUND) out.failure = codeFromWin32Error(err, FileOp::kCreate);
    return out;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(handle, &info);
  const DWORD type = ::GetFileType(handle);
  ::CloseHandle(handle);
  if (!known || type != FILE_TYPE_DISK) {
    out.failure = FailureCode::kPathFileAccessError;
    return out;
  }
  out.exists = true;
  out.identity = identityOf(info);
  out.attributes = info.dwFileAttributes;
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW(path.c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    out.name = found.cFileName;
    ::FindClose(search);
  }
  return out;
}

// Whether this run could write the file in place: refused when another
// program holds it without sharing, or when this user may not write it.
FailureCode checkWritable(const std::wstring& path) {
  const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return lastFailure(FileOp::kCreate);
  ::CloseHandle(handle);
  return FailureCode::kNone;
}

class Win32FileSystem final : public FileSystem {
 public:
  Opened<InputFile> openForReading(std::string_view dosPath) override;
  Opened<OutputFile> createForWriting(std::string_view dosPath) override;

  void forget(const FileIdentity& identity) {
    const auto it = std::find(openInputs_.begin(), openInputs_.end(), identity);
    if (it != openInputs_.end()) openInputs_.erase(it);
  }

 private:
  // The files open for reading, so that creating one of them is refused
  // however its name is spelt.
  std::vector<FileIdentity> openInputs_;
};

Win32InputFile::~Win32InputFile() {
  ::CloseHandle(handle_);
  owner_.forget(identity_);
}

Opened<InputFile> Win32FileSystem::openForReading(std::string_view dosPath) {
  const HostPath where = hostPath(dosPath);
  if (where.failure != FailureCode::kNone) return {nullptr, where.failure};
  const std::wstring path = where.full();
  // Others may read it meanwhile, but not change it.
  const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {nullptr, lastFailure(FileOp::kOpenForReading)};
  BY_HANDLE_FILE_INFORMATION info{};
  // A device (CON, a printer) or a pipe is no description.
  if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    ::CloseHandle(handle);
    return {nullptr, FailureCode::kPathFileAccessError};
  }
  openInputs_.push_back(identityOf(info));
  return {std::make_unique<Win32InputFile>(*this, handle, identityOf(info)), FailureCode::kNone};
}

Opened<OutputFile> Win32FileSystem::createForWriting(std::string_view dosPath) {
  const HostPath where = hostPath(dosPath);
  if (where.failure != FailureCode::kNone) {
    return {nullptr, where.failure == FailureCode::kFileNotFound ? FailureCode::kPathNotFound : where.failure};
  }
  const ExistingFile existing = lookAt(where);
  if (existing.failure != FailureCode::kNone) return {nullptr, existing.failure};
  std::wstring target = where.full();
  if (existing.exists) {
    if (std::find(openInputs_.begin(), openInputs_.end(), existing.identity) != openInputs_.end()) {
      return {nullptr, FailureCode::kFileAlreadyOpen};
    }
    if ((existing.attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
      return {nullptr, FailureCode::kPathFileAccessError};
    }
    if (const FailureCode refused = checkWritable(target); refused != FailureCode::kNone) {
      return {nullptr, refused};
    }
    // The replaced file keeps the name it has: "tolva main" replaces MAIN.BTM.
    if (!existing.name.empty()) target = where.directory + existing.name;
  }
  const std::wstring stem = where.directory + std::wstring(kTemporaryPrefix) + where.name + L"." +
                            std::to_wstring(::GetCurrentProcessId());
  for (int attempt = 0; attempt < kTemporaryTries; ++attempt) {
    std::wstring temporary = stem + (attempt == 0 ? L"" : L"-" + std::to_wstring(attempt)) +
                             std::wstring(kTemporarySuffix);
    const HANDLE handle = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      return {std::make_unique<Win32OutputFile>(handle, std::move(temporary), std::move(target)),
              FailureCode::kNone};
    }
    const DWORD err = ::GetLastError();
    if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) {
      return {nullptr, codeFromWin32Error(err, FileOp::kCreate)};
    }
  }
  return {nullptr, FailureCode::kTooManyFiles};
}

}  // namespace

std::unique_ptr<FileSystem> makeWin32FileSystem() { return std::make_unique<Win32FileSystem>(); }

}  // namespace tolva
