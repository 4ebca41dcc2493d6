// The warnings about colour words that 4DOS reads otherwise than their
// author meant: a name read by its first three letters, and colour words
// that run on into a text.
#pragma once

#include <cstddef>
#include <vector>

#include "preview/batch/colour_words.h"
#include "preview/batch/command_words.h"
#include "preview/commands/machine.h"

namespace tolva::preview {

// Each colour word read as a colour it does not spell ("Grey" as green).
void warnAboutMisreadColours(Machine& machine, const ColourParse& colours);

// A text that starts with "on" and a colour: the rest of a colour of more
// words than the line was written for ("bright white on red" where one
// colour was meant); 4DOS takes the first pair and shows the rest. first is
// the index of the colours' first word.
void warnAboutColourWordsInText(Machine& machine, const std::vector<Word>& words, std::size_t first,
                                const ColourParse& colours);

}  // namespace tolva::preview
