// Windows resolves names as DOS does (without regard to case, a trailing dot
// meaning no extension), so a DOS path only needs its separators and empty
// steps made plain before the system sees it. The batch program is written
// through a replacement of the target (win32_replacement.h), so a failed run
// never leaves a damaged program.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ascii_text.h"
#include "platform/buffered_output_file.h"
#include "platform/dos_path.h"
#include "platform/win32_errors.h"
#include "platform/win32_file_info.h"
#include "platform/win32_host.h"
#include "platform/win32_replacement.h"

namespace tolva {
namespace {

FailureCode lastFailure(FileOp op) { return codeFromWin32Error(::GetLastError(), op); }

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

// A relative path without a drive is looked up from base ("" = the current
// folder), which ends in a separator.
HostPath hostPath(std::string_view dosPath, const std::wstring& base) {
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
  if (parts.fromRoot) {
    out.directory += L"\\";
  } else if (out.directory.empty()) {
    out.directory = base;
  }
  for (std::size_t i = 0; i + 1 < parts.components.size(); ++i) {
    out.directory += widened(withoutTrailingDot(parts.components[i])) + L"\\";
  }
  out.name = widened(withoutTrailingDot(parts.components.back()));
  return out;
}

class Win32FileSystem;

// An input that the file system forgets when it is closed.
class Win32InputFile final : public Win32HandleInputFile {
 public:
  Win32InputFile(Win32FileSystem& owner, HANDLE handle, FileIdentity identity)
      : Win32HandleInputFile(handle, identity), owner_(owner) {}
  ~Win32InputFile() override;

 private:
  Win32FileSystem& owner_;
};

// The NUL device, which DOS and Windows open under the name NUL with any
// extension in any folder: it reads as an empty file and never changes.
class NulDeviceFile final : public InputFile {
 public:
  ReadResult read(std::span<char>) override { return {}; }
  ReadResult readAt(std::uint64_t, std::span<char>) override { return {}; }
  VersionResult version() override { return {}; }
  FileIdentity identity() const override { return {}; }
};

// Whether the last name of dosPath is NUL, with or without an extension.
bool namesTheNulDevice(std::string_view dosPath) {
  const DosPathParts parts = splitDosPath(dosPath);
  if (parts.components.empty()) return false;
  const std::string_view name = parts.components.back();
  return equalIgnoringCase(name.substr(0, name.find('.')), "nul");
}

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
  const HANDLE handle = openToInspect(path);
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

class Win32FileSystem final : public FileSystem {
 public:
  explicit Win32FileSystem(std::wstring base = {}) : base_(std::move(base)) {}
  Opened<InputFile> openForReading(std::string_view dosPath) override;
  Opened<OutputFile> createForWriting(std::string_view dosPath) override;
  std::optional<FileIdentity> identify(std::string_view dosPath) override;
  std::unique_ptr<FileSystem> fromFolder(const std::string& hostFolder) override {
    std::wstring base = wideHostPath(hostFolder);
    if (!base.empty() && base.back() != L'\\' && base.back() != L'/' && base.back() != L':') base += L'\\';
    return std::make_unique<Win32FileSystem>(std::move(base));
  }

  void forget(const FileIdentity& identity) {
    const auto it = std::find(openInputs_.begin(), openInputs_.end(), identity);
    if (it != openInputs_.end()) openInputs_.erase(it);
  }

 private:
  std::wstring base_;  // where relative paths start; "" is the current folder
  // The files open for reading, so that creating one of them is refused
  // however its name is spelt.
  std::vector<FileIdentity> openInputs_;
};

Win32InputFile::~Win32InputFile() { owner_.forget(identity()); }

Opened<InputFile> Win32FileSystem::openForReading(std::string_view dosPath) {
  const HostPath where = hostPath(dosPath, base_);
  if (where.failure != FailureCode::kNone) return {nullptr, where.failure};
  const std::wstring path = where.full();
  // Others may read it meanwhile, but not change it.
  const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {nullptr, lastFailure(FileOp::kOpenForReading)};
  const DWORD type = ::GetFileType(handle);
  // NUL opens as it does on DOS: "tolva nul" ends the run quietly, and
  // nul.txt is an empty description.
  if (type == FILE_TYPE_CHAR && namesTheNulDevice(dosPath)) {
    ::CloseHandle(handle);
    return {std::make_unique<NulDeviceFile>(), FailureCode::kNone};
  }
  BY_HANDLE_FILE_INFORMATION info{};
  // Any other device (CON, a printer, a serial port) or a pipe is no description.
  if (type != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    ::CloseHandle(handle);
    return {nullptr, FailureCode::kPathFileAccessError};
  }
  openInputs_.push_back(identityOf(info));
  return {std::make_unique<Win32InputFile>(*this, handle, identityOf(info)), FailureCode::kNone};
}

Opened<OutputFile> Win32FileSystem::createForWriting(std::string_view dosPath) {
  const HostPath where = hostPath(dosPath, base_);
  if (where.failure != FailureCode::kNone) {
    return {nullptr, where.failure == FailureCode::kFileNotFound ? FailureCode::kPathNotFound : where.failure};
  }
  const ExistingFile existing = lookAt(where);
  if (existing.failure != FailureCode::kNone) return {nullptr, existing.failure};
  std::wstring targetName = where.name;
  if (existing.exists) {
    if (std::find(openInputs_.begin(), openInputs_.end(), existing.identity) != openInputs_.end()) {
      return {nullptr, FailureCode::kFileAlreadyOpen};
    }
    if (const FailureCode refused = mayReplace(where.full(), existing.attributes); refused != FailureCode::kNone) {
      return {nullptr, refused};
    }
    // The replaced file keeps the name it has: "tolva main" replaces MAIN.BTM.
    if (!existing.name.empty()) targetName = existing.name;
  }
  auto replacement = std::make_unique<ReplacementFile>();
  const FailureCode failure = replacement->start(where.directory, targetName, existing.attributes);
  if (failure != FailureCode::kNone) return {nullptr, failure};
  return {std::make_unique<BufferedOutputFile<ReplacementFile>>(std::move(replacement)), FailureCode::kNone};
}

std::optional<FileIdentity> Win32FileSystem::identify(std::string_view dosPath) {
  const HostPath where = hostPath(dosPath, base_);
  if (where.failure != FailureCode::kNone) return std::nullopt;
  return identityAt(where.full());
}

}  // namespace

std::unique_ptr<FileSystem> makeWin32FileSystem() { return std::make_unique<Win32FileSystem>(); }

}  // namespace tolva
