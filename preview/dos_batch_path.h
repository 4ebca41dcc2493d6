// The path 4DOS knows a batch program by, which its messages show in full
// and in lower case ("c:\nineteen.btm [3]  Unknown command ..."), however
// the program was started.
#pragma once

#include <string>
#include <string_view>

namespace tolva::preview {

// For a batch program at hostPath (any case, "/" or "\" between folders):
// its file name, lower case, in the root of drive C. This is the one place
// that decides it; a drive and folder of the user's choosing would go here.
std::string dosBatchPath(std::string_view hostPath);

}  // namespace tolva::preview
