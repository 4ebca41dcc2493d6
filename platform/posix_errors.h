// How the host's errno values become failure codes: one table, one place.
#pragma once

#include "platform/failure_code.h"

namespace tolva {

// The operation that failed; the same errno means different things for each.
enum class FileOp {
  kFindFolder,  // looking up a folder on the path of a file
  kOpenForReading,
  kRead,
  kCreate,
  kWrite,
  kCommit,
  kConsoleRead,
  kConsoleWrite,
};

FailureCode codeFromErrno(int err, FileOp op);

}  // namespace tolva
