// The file and console operations whose host errors become failure codes;
// the same host error means different things for each.
#pragma once

namespace tolva {

enum class FileOp {
  kOpenForReading,
  kRead,
  kCreate,
  kWrite,
  kCommit,
  kConsoleRead,
  kConsoleWrite,
};

}  // namespace tolva
