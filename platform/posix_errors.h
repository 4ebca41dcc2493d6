// How the host's errno values become failure codes: one table, one place.
#pragma once

#include "platform/failure_code.h"
#include "platform/file_op.h"

namespace tolva {

FailureCode codeFromErrno(int err, FileOp op);

}  // namespace tolva
