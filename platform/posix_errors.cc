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
      return FailureCode::kPathFileAccessError;
    default:
      return FailureCode::kDeviceIoError;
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
