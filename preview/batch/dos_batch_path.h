// The paths 4DOS shows in its messages, in full and in lower case: the
// batch program's ("c:\nineteen.btm [3]  Unknown command ..."), however it
// was started, and a file a command names ('File not found "c:\beta"').
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "preview/batch/dos_drives.h"

namespace tolva::preview {

// For a batch program at hostPath (any case, "/" or "\" between folders):
// where it lies on the drives mounted with --drive when it lies on one
// (onDrives), else its file name, lower case, in the root of drive C. This
// file is the one place that decides the drive and folder.
std::string dosBatchPath(std::string_view hostPath, const std::optional<DosPathPlace>& onDrives = std::nullopt);

// A file named in a command ("beta"), in the current folder, which is
// where the batch program at batchPath (as dosBatchPath gives it) is
// started: c:\beta.
std::string dosFilePath(std::string_view batchPath, std::string_view name);

}  // namespace tolva::preview
