// CLS [colours]: clears the screen, in the colours when it has them.
#include "preview/batch/batch_text.h"
#include "preview/batch/colour_words.h"
#include "preview/batch/command_words.h"
#include "preview/commands/colour_warnings.h"
#include "preview/commands/machine.h"

namespace tolva::preview::commands {
namespace {

constexpr std::string_view kColorUsage = "COLOR [BRI][BLI] fg ON [BRI] bg [BORDER bc]";

// The defaults are what CLS without colours does: it clears to the normal attribute and has no
// words to warn about.
struct Cls {
  std::uint8_t attribute = kNormalAttribute;
  ColourParse colours;  // for the colour words it misreads
};

Reading<Cls> readCls(std::string_view command) {
  const auto words = splitWords(command);
  if (words.size() == 1) return Cls{};
  // words[0] is the command's own name, so the colours start at index 1.
  ColourParse colours = parseColourPair(words, 1);
  if (!colours.attribute) {
    return Refusal{WarningCode::kBadColour, "Usage : " + std::string(kColorUsage),
                   "4DOS refuses this cls and leaves the screen as it was: " + quoted(colours.badWord) +
                       " is not a colour",
                   {WarningAbout::Kind::kWord, colours.badWord}};
  }
  // Taken out before colours is moved into the record.
  const std::uint8_t attribute = *colours.attribute;
  return Cls{attribute, std::move(colours)};
}

}  // namespace

Step cls(Machine& machine, const CommandCall& call) {
  // Comes before the words are read, so that a refused CLS counts as well.
  machine.startsDrawingAgain();
  const Reading<Cls> read = readCls(call.command);
  // After this check read holds a Cls, so the std::get below cannot throw, and a refused command
  // never reaches clear.
  if (refusedBy(machine, read)) return Step::kNext;
  const Cls& cls = std::get<Cls>(read);
  warnAboutMisreadColours(machine, cls.colours);
  machine.screen().clear(cls.attribute);
  return Step::kNext;
}

}  // namespace tolva::preview::commands
