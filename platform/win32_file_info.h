// What the Windows host asks of an existing file without reading it, and
// how it reads one it has open: the Win32 files' shared look at a file.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/file_system.h"
#include "platform/positioned_input_file.h"

namespace tolva {

// A host path as main's arguments give it, in the system's ANSI code page.
std::wstring wideHostPath(const std::string& path);

// An existing file opened only to read what it is: no other program is
// disturbed, and a folder opens too. INVALID_HANDLE_VALUE when it cannot be.
HANDLE openToInspect(const std::wstring& path);

FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& info);

// The identity of the file or folder at path; empty when there is none.
std::optional<FileIdentity> identityAt(const std::wstring& path);

// The version of the file open on handle: its size, its volume and file
// index, and the times of its last write and change.
VersionResult versionOfHandle(HANDLE handle);

// The version of the file at path, looked at as openToInspect does; empty
// when there is none.
std::optional<FileVersion> versionAt(const std::wstring& path);

// A file open for reading on a handle, which it closes. Every read names
// its offset, so that readAt leaves where read goes on as it was.
class Win32HandleInputFile : public PositionedInputFile {
 public:
  Win32HandleInputFile(HANDLE handle, FileIdentity identity) : handle_(handle), identity_(identity) {}
  ~Win32HandleInputFile() override;
  Win32HandleInputFile(const Win32HandleInputFile&) = delete;
  Win32HandleInputFile& operator=(const Win32HandleInputFile&) = delete;

  ReadResult readAt(std::uint64_t offset, std::span<char> buffer) override;
  // The size, the volume and file index, and the times of the last write
  // and change.
  VersionResult version() override;
  FileIdentity identity() const override { return identity_; }

 private:
  HANDLE handle_;
  FileIdentity identity_;
};

}  // namespace tolva
