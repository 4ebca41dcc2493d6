// Whether tolva writes a batch program again from a description made of
// texts that lie in that program. Tolva's own run (reader, layout, writer)
// reads the description from the program's bytes, and what it writes is
// compared with the program as it is written, so that neither is held whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preview/recovery/program_bytes.h"
#include "preview/recovery/recovered_texts.h"

namespace tolva::preview {

struct RoundTrip {
  enum class Outcome {
    kSame,     // tolva writes the program itself
    kDiffers,  // tolva writes another program
    kRefused   // tolva refuses the description
  };
  Outcome outcome = Outcome::kRefused;
  // kDiffers: the first byte where the two differ; where the shorter one
  // ends when the other goes on.
  std::uint64_t differsAt = 0;
  std::string tolvaLine;           // tolva's line that holds that byte, without its CR LF, cut when long
  bool tolvaLineCut = false;       // ... with "..." at its end
  std::uint64_t tolvaSize = 0;     // the bytes tolva writes
  std::uint64_t tolvaLineEnds = 0;  // the CR LF among them
  std::string report;              // kRefused: tolva's console text after its banner
};

RoundTrip checkRoundTrip(ProgramBytes& program, const std::vector<RecoveredLine>& lines);

}  // namespace tolva::preview
