// HostFiles on a Windows host. Paths come from the command line in the
// system's ANSI code page, as main's arguments do. A page is written through
// the same replacement as the batch program.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/buffered_output_file.h"
#include "platform/dos_path.h"
#include "platform/win32_errors.h"
#include "platform/win32_file_info.h"
#include "platform/win32_host.h"
#include "platform/win32_replacement.h"

namespace tolva {
namespace {

std::string narrowPath(const std::wstring& path) {
  if (path.empty()) return {};
  const int length =
      ::WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), narrow.data(), length, nullptr,
                        nullptr);
  return narrow;
}

// Judges by the attributes alone, without opening the file. Whatever makes the query fail, the
// answer is kNothing, so a refused path looks like a missing one.
HostEntry::Kind kindAt(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return HostEntry::Kind::kNothing;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return HostEntry::Kind::kFolder;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return HostEntry::Kind::kOther;
  return HostEntry::Kind::kFile;
}

FailureCode lastFailure(FileOp op) { return codeFromWin32Error(::GetLastError(), op); }

// Whether path names a device (CON, COM1, a name in \\.\), which may act
// when it is opened.
bool namesDevice(const std::string& path) {
  // The two prefixes cover the device namespace with either slash, as in \\.\COM1 and //./COM1.
  return !dosDeviceName(path).empty() || path.starts_with("\\\\.\\") || path.starts_with("//./");
}

// A regular file opened for reading; a folder cannot be opened this way,
// and a device or a pipe is refused. INVALID_HANDLE_VALUE with the failure.
HANDLE openRegular(const std::string& path, FailureCode& failure) {
  // What the name leads to, before it is opened: a device may act when it
  // is opened, and a folder is no file.
  const std::wstring wide = wideHostPath(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  // A path whose attributes cannot be read is not refused here: the open below is left to fail and
  // supply the exact code.
  if (namesDevice(path) || (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)) {
    failure = FailureCode::kPathFileAccessError;
    return INVALID_HANDLE_VALUE;
  }
  // Others may go on writing the file while it is read, but without FILE_SHARE_DELETE they cannot
  // delete or rename it.
  const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    failure = lastFailure(FileOp::kOpenForReading);
    return handle;
  }
  // This second check looks at what was really opened, and so catches a pipe or device that the
  // name did not give away.
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    failure = FailureCode::kPathFileAccessError;
    return INVALID_HANDLE_VALUE;
  }
  failure = FailureCode::kNone;
  return handle;
}

// Holds no state between calls: each one converts its path and asks the system afresh. Reading
// goes through openRegular, writing through ReplacementFile, and the look-ups through kindAt or
// the shared inspection functions.
class Win32HostFiles final : public HostFiles {
 public:
  HostFileRead readStart(const std::string& path, std::size_t limit) override {
    // The file is closed when input goes out of scope, so the handle lasts no longer than this
    // call.
    const Opened<InputFile> input = openForReading(path);
    if (input.failure != FailureCode::kNone) return {{}, 0, input.failure};
    return readStartOf(*input.file, limit);
  }

  Opened<InputFile> openForReading(const std::string& path) override {
    FailureCode failure = FailureCode::kNone;
    const HANDLE handle = openRegular(path, failure);
    if (handle == INVALID_HANDLE_VALUE) return {nullptr, failure};
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) {
      ::CloseHandle(handle);
      return {nullptr, lastFailure(FileOp::kOpenForReading)};
    }
    // The handle has no owner until the file object exists; if making that object throws, the
    // handle must be closed here or it leaks.
    try {
      return {std::make_unique<Win32HandleInputFile>(handle, identityOf(info)), FailureCode::kNone};
    } catch (...) {
      ::CloseHandle(handle);
      throw;
    }
  }

  FailureCode writeWhole(const std::string& path, std::string_view bytes) override {
    Opened<OutputFile> output = createForWriting(path);
    if (output.failure != FailureCode::kNone) return output.failure;
    // A failed write returns before commit, so the output is dropped uncommitted.
    if (const FailureCode failure = output.file->write(bytes); failure != FailureCode::kNone) return failure;
    return output.file->commit();
  }

  Opened<OutputFile> createForWriting(const std::string& path) override {
    const std::wstring target = wideHostPath(path);
    const std::size_t split = target.find_last_of(L"\\/:");
    const std::wstring directory = split == std::wstring::npos ? L"" : target.substr(0, split + 1);
    const std::wstring name = split == std::wstring::npos ? target : target.substr(split + 1);
    // An empty path, or one that ends in a separator or a colon, names no file to create.
    if (name.empty()) return {nullptr, FailureCode::kPathNotFound};
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      if (const FailureCode refused = mayReplace(target, attributes); refused != FailureCode::kNone) {
        return {nullptr, refused};
      }
    } else if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
      // A file that is not there yet is the one acceptable reason for having no attributes. A
      // missing folder gives ERROR_PATH_NOT_FOUND instead and ends here as kPathNotFound.
      return {nullptr, lastFailure(FileOp::kCreate)};
    }
    auto replacement = std::make_unique<ReplacementFile>();
    // INVALID_FILE_ATTRIBUTES has all its bits set, so it must not be handed on as the attributes
    // of an old file; a new file passes 0.
    const DWORD kept = attributes == INVALID_FILE_ATTRIBUTES ? 0 : attributes;
    if (const FailureCode failure = replacement->start(directory, name, kept); failure != FailureCode::kNone) {
      return {nullptr, failure};
    }
    return {std::make_unique<BufferedOutputFile<ReplacementFile>>(std::move(replacement)), FailureCode::kNone};
  }

  std::optional<FileIdentity> identify(const std::string& path) override { return identityAt(wideHostPath(path)); }

  std::optional<FileVersion> versionOf(const std::string& path) override {
    const std::wstring wide = wideHostPath(path);
    // The name is tested first, so that versionAt does not open a device; folders and missing
    // files have no version either.
    if (namesDevice(path) || kindAt(wide) != HostEntry::Kind::kFile) return std::nullopt;
    return versionAt(wide);
  }

  HostEntry locate(const std::string& path) override {
    const std::wstring wide = wideHostPath(path);
    // Called without a buffer, this returns the size with the closing null; the second call
    // returns the length without it. For C:\a.txt that is 9 and then 8, and the resize drops the
    // spare character.
    const DWORD length = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0) return {};
    std::wstring full(length, L'\0');
    const DWORD written = ::GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    full.resize(written);
    // The full path is worked out from the text alone, so whether something is there still has to
    // be asked.
    const HostEntry::Kind kind = kindAt(full);
    if (kind == HostEntry::Kind::kNothing) return {};
    return {kind, narrowPath(full)};
  }

  // The Windows file system itself finds names without regard to case; the
  // entry found is named as the folder spells it.
  HostEntry findEntry(const std::string& folder, std::string_view name) override {
    // A separator or colon would lead out of the folder, and * or ? would make the search below
    // match some other entry.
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
      // The search returns just the last name, so the folder part is kept as given: "src" and
      // "readme.md" may give src\README.md. If the search fails, the name stays as the caller
      // spelled it.
      path = path.substr(0, folderLength) + narrowPath(found.cFileName);
      ::FindClose(search);
    }
    return {kind, path};
  }

  std::vector<std::string> folderNames(const std::string& folder) override {
    std::vector<std::string> names;
    // An empty folder means the current one. Without the dot there would be no last character to
    // test, and a lone \* would list the root of the drive.
    std::string pattern = folder.empty() ? std::string(".") : folder;
    if (pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(wideHostPath(pattern + "*").c_str(), &found);
    // A folder that is missing or cannot be listed gives an empty list, just as an empty folder
    // does.
    if (search == INVALID_HANDLE_VALUE) return names;
    // The first search call has already delivered an entry, so it is handled before the next one
    // is asked for.
    do {
      const std::string name = narrowPath(found.cFileName);
      if (name != "." && name != "..") names.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
  }
};

}  // namespace

std::unique_ptr<HostFiles> makeWin32HostFiles() { return std::make_unique<Win32HostFiles>(); }

}  // namespace tolva
