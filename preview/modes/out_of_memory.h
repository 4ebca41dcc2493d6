// What tolva-preview does when memory runs out, wherever it does: the run
// stops there, its stack unwinds (so the terminal is put back and no output
// that was being written is put in place), and one line on standard error
// says so, with the status of any other failure, never an abort.
#pragma once

#include <new>
#include <ostream>
#include <string_view>

#include "preview/invocation/preview_platform.h"

namespace tolva::preview {

inline constexpr std::string_view kOutOfMemory =
    "tolva-preview: out of memory: the run stopped and wrote nothing more (no file it was writing was changed)\n";

// run(), or kPreviewFailed after the report when it runs out of memory.
template <class Run>
int stoppingWhenOutOfMemory(std::ostream& err, Run&& run) {
  try {
    return run();
  } catch (const std::bad_alloc&) {
    err << kOutOfMemory;
    err.flush();
    return kPreviewFailed;
  }
}

}  // namespace tolva::preview
