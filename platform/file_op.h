// The file and console operations whose host errors become failure codes;
// the same host error means different things for each.
#pragma once

namespace tolva {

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

}  // namespace tolva
