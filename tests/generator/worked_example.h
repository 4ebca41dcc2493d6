// The two-choice menu used throughout the generator tests, as loaded and as
// the batch program it must become, written out line by line by hand.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "description/menu_description.h"
#include "tests/support/dos_text.h"

namespace tolva::testing {

inline LoadedDescription workedExampleDescription() {
  LoadedDescription loaded;
  loaded.header = {"white", "black", "yellow", "blue", "bright white", "blue", "2", "Programs"};
  loaded.entries.resize(2);
  loaded.entries[0].description.store("Edit a document");
  loaded.entries[0].command = "edit letter.txt";
  loaded.entries[0].key.store("E");
  loaded.entries[1].description.store("Leave the menu");
  loaded.entries[1].command = "quit";
  loaded.entries[1].key.store("Q");
  loaded.menuWidth = 15;
  return loaded;
}

// The rule under a title: bytes of value 196.
inline std::string ruleBytes(std::size_t count) { return std::string(count, '\xC4'); }

// The lines of the batch program, without their CR LF.
inline std::array<std::string, 18> workedExampleLines() {
  return {
      ":menulabel",
      "   cls white on black",
      "   drawbox 8  30  15  48 2 bright white on blue fill blue",
      "   scrput 10  36 yellow on blue Programs",
      "   scrput 11  32 yellow on blue " + ruleBytes(15),
      "   scrput 12  32 yellow on blue Edit a document",
      "   scrput 13  32 yellow on blue Leave the menu",
      "   screen 14  32 ",
      "   inkey %%menuevar",
      "",
      "   iff \"%menuevar\" == \"E\" then",
      "        edit letter.txt",
      "   elseiff \"%menuevar\" == \"Q\" then",
      "        quit",
      "   else",
      "       beep 200 4",
      "       goto menulabel",
      "   endiff",
  };
}

inline std::string workedExampleProgram() { return dosText(workedExampleLines()); }

}  // namespace tolva::testing
