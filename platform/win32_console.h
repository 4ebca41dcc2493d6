// The console of a Windows host: standard input and standard output, with
// the prompt's line editor when standard input is a console.
#pragma once

#include <memory>

#include "platform/console.h"

namespace tolva {

std::unique_ptr<Console> makeWin32Console();

}  // namespace tolva
