#include "platform/win32_errors.h"

#include <windows.h>

namespace tolva {
namespace {

// Conditions of the drive or the device, which can stop any operation and
// mean the same for each; kNone for every other error.
FailureCode deviceCode(DWORD err) {
  switch (err) {
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_UNIT:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return FailureCode::kDeviceUnavailable;
    case ERROR_NOT_READY:
    case ERROR_NO_MEDIA_IN_DRIVE:
      return FailureCode::kDiskNotReady;
    case ERROR_NOT_DOS_DISK:
    case ERROR_UNRECOGNIZED_MEDIA:
      return FailureCode::kDiskMediaError;
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return FailureCode::kPermissionDenied;
    case ERROR_WRITE_FAULT:
      return FailureCode::kDeviceFault;
    case ERROR_OUT_OF_PAPER:
      return FailureCode::kOutOfPaper;
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
      return FailureCode::kDeviceIoError;
    default:
      return FailureCode::kNone;
  }
}

bool isDiskFull(DWORD err) { return err == ERROR_DISK_FULL || err == ERROR_HANDLE_DISK_FULL; }

// The refusals of a name that opening and creating share; `other` for the rest.
FailureCode nameCode(DWORD err, FailureCode other) {
  switch (err) {
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
      return FailureCode::kPathNotFound;
    case ERROR_ACCESS_DENIED:
      return FailureCode::kPathFileAccessError;
    case ERROR_INVALID_NAME:
      return FailureCode::kBadFileName;
    default:
      return other;
  }
}

// Every refusal without a code of its own is a file not found, as for DOS.
FailureCode openForReadingCode(DWORD err) { return nameCode(err, FailureCode::kFileNotFound); }

FailureCode createCode(DWORD err) {
  if (isDiskFull(err)) return FailureCode::kDiskFull;
  if (err == ERROR_FILE_NOT_FOUND) return FailureCode::kPathNotFound;
  return nameCode(err, FailureCode::kTooManyFiles);
}

FailureCode writeCode(DWORD err) {
  if (isDiskFull(err)) return FailureCode::kDiskFull;
  if (err == ERROR_ACCESS_DENIED) return FailureCode::kPathFileAccessError;
  return FailureCode::kDeviceIoError;
}

}  // namespace

FailureCode codeFromWin32Error(unsigned long err, FileOp op) {
  if (const FailureCode device = deviceCode(err); device != FailureCode::kNone) return device;
  switch (op) {
    case FileOp::kFindFolder:
      // A folder on the path that is not there.
      return err == ERROR_FILE_NOT_FOUND ? FailureCode::kPathNotFound : openForReadingCode(err);
    case FileOp::kOpenForReading:
      return openForReadingCode(err);
    case FileOp::kRead:
      return err == ERROR_ACCESS_DENIED ? FailureCode::kPathFileAccessError : FailureCode::kDeviceIoError;
    case FileOp::kCreate:
      return createCode(err);
    case FileOp::kWrite:
    case FileOp::kCommit:
      return writeCode(err);
    case FileOp::kConsoleRead:
      return FailureCode::kDeviceIoError;
    case FileOp::kConsoleWrite:
      return isDiskFull(err) ? FailureCode::kDiskFull : FailureCode::kDeviceIoError;
  }
  return FailureCode::kDeviceIoError;
}

}  // namespace tolva
