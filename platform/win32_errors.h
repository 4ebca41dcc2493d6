// How the codes of GetLastError become failure codes: one table, one place.
#pragma once

#include "platform/failure_code.h"
#include "platform/file_op.h"

namespace tolva {

// err is a Win32 error code (a DWORD).
FailureCode codeFromWin32Error(unsigned long err, FileOp op);

}  // namespace tolva
