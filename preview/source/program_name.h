// How each message tolva-preview writes on standard error starts.
#pragma once

#include <string_view>

namespace tolva::preview {

inline constexpr std::string_view kProgram = "tolva-preview: ";

}  // namespace tolva::preview
