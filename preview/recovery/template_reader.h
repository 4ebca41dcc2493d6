// Reads the texts of a batch program along the template tolva writes, and
// takes a reading only when tolva writes the program itself from the
// description it makes. Where no reading does, it tells where its search got
// furthest and why it went no further there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "preview/recovery/program_bytes.h"
#include "preview/recovery/recovered_texts.h"

namespace tolva::preview {

// Where the reading of a program departs from the template, as offsets of
// the program; the line numbers are counted from them once, at the end.
struct FoundDeparture {
  enum class Kind {
    kPlain,         // a piece or a text the template does not have there
    kWholeReading,  // every text read, but tolva writes other bytes from them
    kTextWidth      // a text wider, or the widest narrower, than the rule under the title
  };
  Kind kind = Kind::kPlain;
  std::uint64_t reached = 0;  // how far that reading had read; the furthest is the one kept
  std::uint64_t at = 0;       // a byte of the line that departs (the size: the last line)
  std::string how;
  // The whole line tolva writes where it departs, when known.
  std::optional<std::string> tolvaLine;
  // When the text names a line too: the line of byte lineOf, plus linePlus,
  // stands between how and howAfter.
  std::optional<std::uint64_t> lineOf;
  std::int64_t linePlus = 0;
  std::string howAfter;
};

struct TemplateReading {
  std::optional<FoundTexts> texts;  // a reading from which tolva writes the program itself
  FoundDeparture departure;         // else, why not
  bool gaveUp = false;              // the search spent its tries first
};

// The most places a reading tries, and the most whole readings it has tolva
// compile, before it gives up.
inline constexpr std::size_t kMostTries = 100'000;
inline constexpr std::size_t kMostCompiles = 16;

TemplateReading readAlongTemplate(ProgramBytes& program);

}  // namespace tolva::preview
