/*
 * Sorts a command line into usage, version or compile by comparing the whole tail with fixed
 * words, and holds the usage text printed for the first.
 */
#include "driver/help_request.h"

#include "platform/ascii_text.h"

namespace tolva {

// The text repeats facts that the code fixes elsewhere, such as the .mnu and .btm extensions and
// the NUL exit name, so a change to those must be made here too.
const std::string_view kHelpText =
    "usage: tolva [description-file]\n"
    "       tolva --help | --version\n"
    "\n"
    "tolva reads a menu description and writes a batch program for the 4DOS\n"
    "command processor that draws the menu, waits for a key and runs its command.\n"
    "It never runs the batch program itself.\n"
    "\n"
    "The whole command line is one name, in any letter case. A name without a\n"
    "dot gets .mnu (tolva main reads main.mnu), and the batch program is the name\n"
    "up to its first dot plus .btm (main.btm). Names are DOS names: at most eight\n"
    "characters before the dot and one dot, with no blank, no wildcard (* ?) and\n"
    "none of \" | + , ; < = > [ ]. Without a name, or when that description does\n"
    "not exist, tolva asks for one; NUL ends the run.\n"
    "\n"
    "tolva-preview, installed beside tolva, shows the screen 4DOS draws, what\n"
    "each key does and the warnings: tolva-preview main. Manuals: tolva(1),\n"
    "tolva-preview(1) and the README.\n"
    "\n"
    "Exit status: 0 the batch program was written, or the name was NUL;\n"
    "1 the description was rejected or the run failed; 130 Ctrl-C at the prompt.\n";

Request requestOf(std::string_view commandTail) {
  const std::string_view words = trimmedOfBlanks(commandTail);
  // The whole tail must match: " --help " asks for the usage, but "--help main" falls through to
  // kCompile, as does an empty tail.
  for (const std::string_view help : {"/?", "-?", "-h", "--help"}) {
    if (words == help) return Request::kHelp;
  }
  if (words == "--version") return Request::kVersion;
  return Request::kCompile;
}

}  // namespace tolva
