// What the Windows host asks of an existing file without reading it: the
// Win32 files' shared look at a file by path.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/file_system.h"

namespace tolva {

// A host path as main's arguments give it, in the system's ANSI code page.
std::wstring wideHostPath(const std::string& path);

// An existing file opened only to read what it is: no other program is
// disturbed, and a folder opens too. INVALID_HANDLE_VALUE when it cannot be.
HANDLE openToInspect(const std::wstring& path);

FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& info);

// The identity of the file or folder at path; empty when there is none.
std::optional<FileIdentity> identityAt(const std::wstring& path);

}  // namespace tolva
