// What the preview says when a file it reads or writes by host path fails.
#pragma once

#include <string>
#include <string_view>

#include "platform/failure_code.h"

namespace tolva::preview {

enum class HostFileUse { kRead, kWrite };

// "cannot read PATH: <the failure's standard text>" (or "cannot write"),
// without the program's name and the line end.
std::string hostFileMessage(HostFileUse use, std::string_view path, FailureCode failure);

}  // namespace tolva::preview
