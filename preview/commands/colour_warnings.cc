/*
 * Turns a finished ColourParse into warnings on the machine and draws nothing. One function goes
 * through the words the parser misread; the other looks at the words from colours.next on, where
 * the parser stopped.
 */
#include "preview/commands/colour_warnings.h"

#include "platform/ascii_text.h"
#include "preview/batch/batch_text.h"

namespace tolva::preview {

void warnAboutMisreadColours(Machine& machine, const ColourParse& colours) {
  for (const auto& [word, name] : colours.misread) {
    machine.warn(WarningCode::kColourMisread, "4DOS reads the colour " + quoted(word) + " as " + name + ": it looks only at the first three letters",
                 {WarningAbout::Kind::kWord, word});
  }
}

void warnAboutColourWordsInText(Machine& machine, const std::vector<Word>& words, std::size_t first,
                                const ColourParse& colours) {
  const std::size_t at = colours.next;
  if (at + 1 >= words.size() || !equalIgnoringCase(words[at].text, "on")) return;
  // Any word starting with "bri" passes here beside the real colours.
  if (!colourOfWord(words[at + 1].text) && !matchesFirstThree(words[at + 1].text, "bright")) return;
  // Spans the first colour word to the last with the blanks between, which works because the words
  // view one command. It needs at to be greater than first.
  const std::string_view taken(words[first].text.data(), words[at - 1].end - words[first].begin);
  machine.warn(WarningCode::kColourRunOn, "the colour words run on: 4DOS takes " + quoted(taken) +
                   " as the colours and shows the words after them, " +
                   quoted(std::string(words[at].text) + " " + std::string(words[at + 1].text)) +
                   ", as the start of the text (a colour line of the description has more words than one colour)",
               {WarningAbout::Kind::kWord, std::string(taken)});
}

}  // namespace tolva::preview
