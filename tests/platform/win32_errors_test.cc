/*
 * Checks, from one table, that codeFromWin32Error turns a Windows error and the file operation
 * that met it into the expected failure code. The operation is part of the input because one error
 * can mean different things: ERROR_FILE_NOT_FOUND is kFileNotFound when opening for reading, but
 * kPathNotFound when creating or finding a folder. The errors are passed in as plain numbers and
 * no file is touched, so no row depends on another or on the order of the table.
 */
#include "platform/win32_errors.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace tolva {
namespace {

TEST(CodeFromWin32Error, MapsEachOperation) {
  struct Case {
    DWORD err;
    FileOp op;
    FailureCode want;
  };
  // Rows that share an error show where the operation decides: ERROR_TOO_MANY_OPEN_FILES gives
  // kFileNotFound for kOpenForReading but kTooManyFiles for kCreate, while ERROR_ACCESS_DENIED
  // gives kPathFileAccessError for each operation listed with it. A change to the mapping for one
  // operation should therefore leave the rows of the others passing.
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, FileOp::kFindFolder, FailureCode::kPathNotFound},
      {ERROR_PATH_NOT_FOUND, FileOp::kFindFolder, FailureCode::kPathNotFound},
      {ERROR_ACCESS_DENIED, FileOp::kFindFolder, FailureCode::kPathFileAccessError},
      {ERROR_FILE_NOT_FOUND, FileOp::kOpenForReading, FailureCode::kFileNotFound},
      {ERROR_TOO_MANY_OPEN_FILES, FileOp::kOpenForReading, FailureCode::kFileNotFound},
      {ERROR_PATH_NOT_FOUND, FileOp::kOpenForReading, FailureCode::kPathNotFound},
      {ERROR_DIRECTORY, FileOp::kOpenForReading, FailureCode::kPathNotFound},
      {ERROR_ACCESS_DENIED, FileOp::kOpenForReading, FailureCode::kPathFileAccessError},
      {ERROR_INVALID_NAME, FileOp::kOpenForReading, FailureCode::kBadFileName},
      {ERROR_SHARING_VIOLATION, FileOp::kOpenForReading, FailureCode::kPermissionDenied},
      {ERROR_LOCK_VIOLATION, FileOp::kRead, FailureCode::kPermissionDenied},
      {ERROR_INVALID_DRIVE, FileOp::kOpenForReading, FailureCode::kDeviceUnavailable},
      {ERROR_BAD_NETPATH, FileOp::kOpenForReading, FailureCode::kDeviceUnavailable},
      {ERROR_NOT_READY, FileOp::kOpenForReading, FailureCode::kDiskNotReady},
      {ERROR_NO_MEDIA_IN_DRIVE, FileOp::kCreate, FailureCode::kDiskNotReady},
      {ERROR_UNRECOGNIZED_MEDIA, FileOp::kRead, FailureCode::kDiskMediaError},
      {ERROR_WRITE_FAULT, FileOp::kWrite, FailureCode::kDeviceFault},
      {ERROR_OUT_OF_PAPER, FileOp::kWrite, FailureCode::kOutOfPaper},
      {ERROR_CRC, FileOp::kRead, FailureCode::kDeviceIoError},
      {ERROR_ACCESS_DENIED, FileOp::kRead, FailureCode::kPathFileAccessError},
      {ERROR_GEN_FAILURE, FileOp::kRead, FailureCode::kDeviceIoError},
      {ERROR_FILE_NOT_FOUND, FileOp::kCreate, FailureCode::kPathNotFound},
      {ERROR_PATH_NOT_FOUND, FileOp::kCreate, FailureCode::kPathNotFound},
      {ERROR_ACCESS_DENIED, FileOp::kCreate, FailureCode::kPathFileAccessError},
      {ERROR_WRITE_PROTECT, FileOp::kCreate, FailureCode::kPermissionDenied},
      {ERROR_SHARING_VIOLATION, FileOp::kCreate, FailureCode::kPermissionDenied},
      {ERROR_DISK_FULL, FileOp::kCreate, FailureCode::kDiskFull},
      {ERROR_TOO_MANY_OPEN_FILES, FileOp::kCreate, FailureCode::kTooManyFiles},
      {ERROR_FILE_EXISTS, FileOp::kCreate, FailureCode::kTooManyFiles},
      {ERROR_DISK_FULL, FileOp::kWrite, FailureCode::kDiskFull},
      {ERROR_HANDLE_DISK_FULL, FileOp::kCommit, FailureCode::kDiskFull},
      {ERROR_ACCESS_DENIED, FileOp::kCommit, FailureCode::kPathFileAccessError},
      {ERROR_SHARING_VIOLATION, FileOp::kCommit, FailureCode::kPermissionDenied},
      {ERROR_INVALID_HANDLE, FileOp::kWrite, FailureCode::kDeviceIoError},
      {ERROR_BROKEN_PIPE, FileOp::kConsoleWrite, FailureCode::kDeviceIoError},
      {ERROR_DISK_FULL, FileOp::kConsoleWrite, FailureCode::kDiskFull},
      {ERROR_INVALID_HANDLE, FileOp::kConsoleRead, FailureCode::kDeviceIoError},
  };
  for (const Case& c : cases) {
    // The operation prints as its number, so a failing row is found by error and op together.
    // EXPECT_EQ lets the loop go on, so one run can report several rows.
    SCOPED_TRACE(testing::Message() << "error " << c.err << " op " << static_cast<int>(c.op));
    EXPECT_EQ(codeFromWin32Error(c.err, c.op), c.want);
  }
}

}  // namespace
}  // namespace tolva
