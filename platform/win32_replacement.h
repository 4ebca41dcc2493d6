// Replacing a file on a Windows host in one step, safe under any number of
// runs that replace the same file at the same time. Shared by the batch
// program's output and the preview's page; nothing outside the Win32 files
// uses it.
//
// Each replacement writes a temporary file of its own beside the target,
// named after the run (its process id and start time) and created
// exclusively; the run holds it open without sharing until it is complete.
// commit() flushes it to the disk and moves it over the target with write
// through, so the target is always one whole file. A replacement that is
// abandoned removes only what it created. A run killed outright can leave its
// temporary file behind; starting a replacement of the same target removes
// those whose run provably no longer exists.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/failure_code.h"

namespace tolva {

class ReplacementFile {
 public:
  ReplacementFile() = default;
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Starts the replacement of name in directory (a host path that ends in
  // "\" or a drive's colon, or is empty for the current folder). The new
  // file gets keptAttributes (those of the file it replaces, read-only
  // aside).
  FailureCode start(const std::wstring& directory, const std::wstring& name, DWORD keptAttributes);
  // Writes all of bytes.
  FailureCode write(std::string_view bytes);
  // Makes the file durable and puts it in place of the target in one step.
  // After a failure the target is as it was and the temporary file is gone.
  FailureCode commit();

  // The temporary file's name in its folder (for tests).
  const std::wstring& temporaryName() const { return temporaryName_; }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  std::wstring directory_;
  std::wstring target_;
  std::wstring temporaryName_;
  DWORD keptAttributes_ = 0;
  bool committed_ = false;
};

// Whether the existing file at path, with these attributes, may be
// replaced: not a folder or a read-only file (kPathFileAccessError), nor one
// that another program holds open without sharing (kPermissionDenied) or
// that this user may not write.
FailureCode mayReplace(const std::wstring& path, DWORD attributes);

// The name a temporary file of run pid, started at startTime, takes for
// target; serial tells the names of one run apart.
std::wstring temporaryNameFor(std::wstring_view target, DWORD pid, std::uint64_t startTime, unsigned serial);

// Removes the temporary files for target in directory whose run no longer
// exists (no process has their id, or the process of that id started at
// another time) and that nothing holds open. Returns how many it removed.
int removeStaleTemporaries(const std::wstring& directory, std::wstring_view target);

// When process pid started, in the system's 100-nanosecond ticks; 0 when
// unknown.
std::uint64_t processStartTime(DWORD pid);

}  // namespace tolva
