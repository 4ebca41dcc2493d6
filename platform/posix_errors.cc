#include "platform/posix_errors.h"

#include <cerrno>

namespace tolva {
namespace {

bool isNoSpace(int err) { return err == ENOSPC || err == EDQUOT || err == EFBIG; }

FailureCode openForReadingCode(int err) {
  switch (err) {
    case ENOENT:
    case EMFILE:
    case ENFILE:
      return FailureCode::kFileNotFound;
    case ENOTDIR:
      return FailureCode::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ELOOP:  // the file is a symbolic link that leads round in a loop
      return FailureCode::kPathFileAccessError;
    default:
      return FailureCode::kDeviceIoError;
  }
}

// A folder of the path that cannot be followed is a path that is not there.
FailureCode findFolderCode(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
      return FailureCode::kPathNotFound;
    default:
      return openForReadingCode(err);
  }
}

FailureCode createCode(int err) {
  if (isNoSpace(err)) return FailureCode::kDiskFull;
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return FailureCode::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ELOOP:
    case EEXIST:  // a refused creation, never a want of file handles
      return FailureCode::kPathFileAccessError;
    case EROFS:
    case ETXTBSY:
      return FailureCode::kPermissionDenied;
    case EIO:
      return FailureCode::kDeviceIoError;
    default:
      return FailureCode::kTooManyFiles;
  }
}

FailureCode writeCode(int err) {
  if (isNoSpace(err)) return FailureCode::kDiskFull;
  switch (err) {
    case EACCES:
    case EPERM:
    // Putting the program in place finds a folder or another file where it
    // goes: access to that name is refused.
    case EISDIR:
    case ENOTEMPTY:
    case EEXIST:
      return FailureCode::kPathFileAccessError;
    case EROFS:
      return FailureCode::kPermissionDenied;
    default:
      return FailureCode::kDeviceIoError;
  }
}

}  // namespace

FailureCode codeFromErrno(int err, FileOp op) {
  switch (op) {
    case FileOp::kFindFolder:
      return findFolderCode(err);
    case FileOp::kOpenForReading:
      return openForReadingCode(err);
    case FileOp::kRead:
      return err == EISDIR ? FailureCode::kPathFileAccessError : FailureCode::kDeviceIoError;
    case FileOp::kCreate:
      return createCode(err);
    case FileOp::kWrite:
    case FileOp::kCommit:
      return writeCode(err);
    case FileOp::kConsoleRead:
      return FailureCode::kDeviceIoError;
    case FileOp::kConsoleWrite:
      return isNoSpace(err) ? FailureCode::kDiskFull : FailureCode::kDeviceIoError;
  }
  return FailureCode::kDeviceIoError;
}

}  // namespace tolva
