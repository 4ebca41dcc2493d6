// The two passes over a menu description: counting and checking its lines,
// then loading the header and the choices.
#pragma once

#include <cstdint>

#include "description/line_reader.h"
#include "description/menu_description.h"
#include "run/run_context.h"

namespace tolva {

// A description's lines: eight header lines, then three for each choice.
inline constexpr std::int64_t kHeaderLines = 8;
inline constexpr std::int64_t kLinesPerEntry = 3;

// The most choices a menu takes.
inline constexpr std::int64_t kMaxEntries = 19;

// The longest header text or command held in memory; a longer one is left in
// the open description and copied from there by the writer, so that a run's
// memory does not grow with a line.
inline constexpr std::size_t kLongestHeldText = 64 * 1024;

// First pass: opens descriptionPath, reads every line, closes it and returns
// the number of entries (0 for exactly eight lines). Raises 101 at a key line
// longer than 4 bytes and 102 for a wrong number of lines.
std::int64_t countEntries(RunContext& run);

// Second pass: with the count from countEntries, raises 100 for too many
// entries and 9 for none, opens descriptionPath again and loads the header,
// the entries and menuWidth into `loaded`, raising 105 for a bad border
// style and 103 for a key used twice. The description stays open: header
// texts and commands longer than holdAtMost bytes are left in it, and
// loaded.descriptionVersion is the version they belong to.
void loadDescription(RunContext& run, std::int64_t count, LoadedDescription& loaded,
                     std::size_t holdAtMost = kLongestHeldText);

}  // namespace tolva
