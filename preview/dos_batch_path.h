// The paths 4DOS shows in its messages, in full and in lower case: the
// batch program's ("c:\nineteen.btm [3]  Unknown command ..."), however it
// was started, and a file a command names ('File not found "c:\beta"').
#pragma once

#include <string>
#include <string_view>

namespace tolva::preview {

// For a batch program at hostPath (any case, "/" or "\" between folders):
// its file name, lower case, in the root of drive C. This file is the one
// place that decides the drive and folder; a drive and folder of the user's
// choosing would go here.
std::string dosBatchPath(std::string_view hostPath);

// A file named in a command ("beta"), in the current folder, which is
// where the batch program is started: c:\beta.
std::string dosFilePath(std::string_view name);

}  // namespace tolva::preview
