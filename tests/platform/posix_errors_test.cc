/*
 * Checks how codeFromErrno turns a POSIX errno into a FailureCode. The operation is passed along
 * with the error because the same errno can mean different things to the caller. A single table of
 * error, operation and expected code drives the test.
 */
#include "platform/posix_errors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace tolva {
namespace {

TEST(CodeFromErrno, MapsEachOperation) {
  struct Case {
    int err;
    FileOp op;
    FailureCode want;
  };
  // ENOENT shows why the operation matters: on opening for reading the file is missing, but on
  // creating, where a missing file is normal, it means the folder is. ELOOP likewise is a missing
  // path when looking for a folder and an access error when opening or creating a file. Running
  // out of descriptors (EMFILE, ENFILE) reads as file not found on opening but as too many files
  // on creating. A read-only file system (EROFS) is kept apart from a plain refusal (EACCES,
  // EPERM). EIO gives the same code for whichever operation is listed with it.
  const Case cases[] = {
      {ENOENT, FileOp::kOpenForReading, FailureCode::kFileNotFound},
      {EMFILE, FileOp::kOpenForReading, FailureCode::kFileNotFound},
      {ENFILE, FileOp::kOpenForReading, FailureCode::kFileNotFound},
      {ENOTDIR, FileOp::kOpenForReading, FailureCode::kPathNotFound},
      {EACCES, FileOp::kOpenForReading, FailureCode::kPathFileAccessError},
      {EPERM, FileOp::kOpenForReading, FailureCode::kPathFileAccessError},
      {EISDIR, FileOp::kOpenForReading, FailureCode::kPathFileAccessError},
      {EIO, FileOp::kOpenForReading, FailureCode::kDeviceIoError},
      {ELOOP, FileOp::kOpenForReading, FailureCode::kPathFileAccessError},
      {ENOENT, FileOp::kFindFolder, FailureCode::kPathNotFound},
      {ENOTDIR, FileOp::kFindFolder, FailureCode::kPathNotFound},
      {ELOOP, FileOp::kFindFolder, FailureCode::kPathNotFound},
      {EACCES, FileOp::kFindFolder, FailureCode::kPathFileAccessError},
      {EIO, FileOp::kFindFolder, FailureCode::kDeviceIoError},
      {EIO, FileOp::kRead, FailureCode::kDeviceIoError},
      {ENOENT, FileOp::kCreate, FailureCode::kPathNotFound},
      {EACCES, FileOp::kCreate, FailureCode::kPathFileAccessError},
      {EPERM, FileOp::kCreate, FailureCode::kPathFileAccessError},
      {EROFS, FileOp::kCreate, FailureCode::kPermissionDenied},
      {ENOSPC, FileOp::kCreate, FailureCode::kDiskFull},
      {EDQUOT, FileOp::kCreate, FailureCode::kDiskFull},
      {EIO, FileOp::kCreate, FailureCode::kDeviceIoError},
      {ELOOP, FileOp::kCreate, FailureCode::kPathFileAccessError},
      {EEXIST, FileOp::kCreate, FailureCode::kPathFileAccessError},
      {EMFILE, FileOp::kCreate, FailureCode::kTooManyFiles},
      {ENFILE, FileOp::kCreate, FailureCode::kTooManyFiles},
      {ENAMETOOLONG, FileOp::kCreate, FailureCode::kTooManyFiles},
      {ENOSPC, FileOp::kWrite, FailureCode::kDiskFull},
      {EFBIG, FileOp::kWrite, FailureCode::kDiskFull},
      {EDQUOT, FileOp::kCommit, FailureCode::kDiskFull},
      {EIO, FileOp::kWrite, FailureCode::kDeviceIoError},
      {EROFS, FileOp::kCommit, FailureCode::kPermissionDenied},
      {EISDIR, FileOp::kCommit, FailureCode::kPathFileAccessError},
      {ENOTEMPTY, FileOp::kCommit, FailureCode::kPathFileAccessError},
      {EEXIST, FileOp::kCommit, FailureCode::kPathFileAccessError},
      {EIO, FileOp::kConsoleWrite, FailureCode::kDeviceIoError},
      {ENOSPC, FileOp::kConsoleWrite, FailureCode::kDiskFull},
      {EIO, FileOp::kConsoleRead, FailureCode::kDeviceIoError},
  };
  for (const Case& c : cases) {
    // Both values print as plain numbers, the operation by its place in FileOp; errno numbers can
    // differ between hosts, so look them up on the one that ran the test.
    SCOPED_TRACE(testing::Message() << "errno " << c.err << " op " << static_cast<int>(c.op));
    EXPECT_EQ(codeFromErrno(c.err, c.op), c.want);
  }
}

}  // namespace
}  // namespace tolva
