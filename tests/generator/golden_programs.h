// The batch programs the tests hold tolva's output to, each beside the
// description it is written from: unusual menus, nineteen choices, and the
// shipped example. Written out line by line by hand.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/generator/worked_example.h"

namespace tolva::testing {

// Pairs menu descriptions with the exact batch programs expected from them and gathers those
// programs as whole files. Each builder writes the part that depends on the menu, up to the last
// key test, and withProgramEnd closes it. Rows and columns are literals or simple sums, not
// results of the layout code, so the expected text stays independent of it. The lines are compared
// as text, so spacing matters, down to the blank that ends a screen line.
struct GoldenProgram {
  std::string name;
  // Eight header lines come first, the menu's title last among them, then three lines for each
  // choice: its text, its command and its key.
  std::vector<std::string> description;  // its lines
  std::vector<std::string> program;      // the lines of the batch program, without CR LF
};

// The tail that every program ends with, after its key tests.
inline std::vector<std::string> withProgramEnd(std::vector<std::string> lines) {
  // The lines passed in must leave an iff chain open, since endiff closes it here. The else branch
  // takes a key that matched no test, beeps and jumps back to the label on the program's first
  // line.
  for (const char* line : {"   else", "       beep 200 4", "       goto menulabel", "   endiff"}) {
    lines.emplace_back(line);
  }
  return lines;
}

// Nineteen choices fill the screen from top to bottom: the box spans rows 0 to 24, with the title
// on row 2, its rule on row 3 and the choices from row 4. The title and the choice texts are all 8
// wide, so they start at (80 - 8) / 2 = 36, and the box runs from 36 - 2 = 34 to 36 + 8 + 1 = 45.
inline GoldenProgram nineteenChoicesProgram() {
  GoldenProgram nineteen{"nineteen entries",
                         {"white", "black", "yellow", "blue", "bright white", "blue", "3", "Nineteen"},
                         {":menulabel", "   cls white on black",
                          "   drawbox 0  34  24  45 3 bright white on blue fill blue",
                          "   scrput 2  36 yellow on blue Nineteen", "   scrput 3  36 yellow on blue " + ruleBytes(8)}};
  // Collected apart because the program shows all choices before it reads a key, while the loop
  // produces a choice's display line and its key test together.
  std::vector<std::string> tests = {"   inkey %%menuevar", ""};
  for (int i = 0; i < 19; ++i) {
    // Runs from A for i = 0 to S for i = 18; a count above 26 would run past Z.
    const std::string letter(1, static_cast<char>('A' + i));
    nineteen.description.insert(nineteen.description.end(), {"Choice " + letter, "run " + letter, letter});
    // Choice A lands on row 4 and choice S on row 22.
    nineteen.program.push_back("   scrput " + std::to_string(4 + i) + "  36 yellow on blue Choice " + letter);
    // Only the first test opens the chain with iff; the others continue it, so the single endiff
    // is enough.
    tests.push_back(std::string(i == 0 ? "   iff " : "   elseiff ") + "\"%menuevar\" == \"" + letter + "\" then");
    tests.push_back("        run " + letter);
  }
  // Row 23 is the one below the last choice. This line must go in after the loop and before the
  // tests.
  nineteen.program.push_back("   screen 23  36 ");
  nineteen.program.insert(nineteen.program.end(), tests.begin(), tests.end());
  nineteen.program = withProgramEnd(nineteen.program);
  return nineteen;
}

// Menus at the edges of the template: one choice, a title wider than the
// screen, empty texts, a cut description and a command of 600 bytes,
// nineteen choices.
inline std::vector<GoldenProgram> unusualMenuPrograms() {
  // Wider than the screen, so the start column is (80 - 90) / 2 = -5 and the box runs from -7 to
  // 86. In the program a minus sign takes the place of the blank that stands before other numbers.
  const std::string title90(90, 'T');
  // As written in the description, and as the batch program must have it.
  const std::pair<std::string, std::string> bigTitle = {
      std::string(50'000, 'T') + '\0' + std::string(50'000, 't'), std::string(50'000, 'T') + std::string(50'000, 't')};
  // The blanks at both ends and the NUL go, while the 70,000 blanks inside stay. The NUL is added
  // as a single char because a string literal would end at it.
  const std::pair<std::string, std::string> bigCommand = {
      "  run" + std::string(70'000, ' ') + '\0' + "it  ", "run" + std::string(70'000, ' ') + "it"};
  // The same string stands in the description and in the program, so a command that is shortened
  // anywhere fails the comparison.
  const std::string longCommand = "cd c:\\apps\\wp51\\program ^ wp.exe /nk /m=startup.mac "
                                  "/d-c:\\temp\\wpwork ^ cd \\ " + std::string(520, 'x');
  // Exactly 80 characters. The description adds "cut off" to make 87, and the program must show
  // only these 80, starting at column 0.
  const std::string wide = "0123456789012345678901234567890123456789"
                           "0123456789012345678901234567890123456789";
  // A dropped NUL doesn't count towards the width: the big title is 100,000 wide, giving column
  // (80 - 100,000) / 2 = -49960. With all texts empty the width is 0, so everything starts at
  // column 40, the rule is empty and the key is tested against an empty string.
  return {
      {"one entry",
       {"white", "black", "yellow", "blue", "bright white", "blue", "1", "Only one", "Run the editor",
        "edit \"a b\" %1", "e"},
       withProgramEnd({":menulabel", "   cls white on black",
                       "   drawbox 8  31  14  48 1 bright white on blue fill blue",
                       "   scrput 10  36 yellow on blue Only one", "   scrput 11  33 yellow on blue " + ruleBytes(14),
                       "   scrput 12  33 yellow on blue Run the editor", "   screen 13  33 ", "   inkey %%menuevar", "",
                       "   iff \"%menuevar\" == \"e\" then", "        edit \"a b\" %1"})},
      {"a title of 90 characters",
       {"white", "black", "yellow", "blue", "bright white", "blue", "2", title90, "Go", "go", "g"},
       withProgramEnd({":menulabel", "   cls white on black",
                       "   drawbox 8 -7  14  86 2 bright white on blue fill blue",
                       "   scrput 10 -5 yellow on blue " + title90, "   scrput 11 -5 yellow on blue " + ruleBytes(90),
                       "   scrput 12 -5 yellow on blue Go", "   screen 13 -5 ", "   inkey %%menuevar", "",
                       "   iff \"%menuevar\" == \"g\" then", "        go"})},
      // Longer than what is held: copied from the description, NULs dropped.
      {"a title and a command left in the description",
       {"white", "black", "yellow", "blue", "bright white", "blue", "2", bigTitle.first, "Go", bigCommand.first,
        "g"},
       withProgramEnd({":menulabel", "   cls white on black",
                       "   drawbox 8 -49962  14  50041 2 bright white on blue fill blue",
                       "   scrput 10 -49960 yellow on blue " + bigTitle.second,
                       "   scrput 11 -49960 yellow on blue " + ruleBytes(100'000),
                       "   scrput 12 -49960 yellow on blue Go", "   screen 13 -49960 ", "   inkey %%menuevar", "",
                       "   iff \"%menuevar\" == \"g\" then", "        " + bigCommand.second})},
      {"empty title, description, command and key",
       {"white", "black", "yellow", "blue", "bright white", "blue", "4", "", "", "", ""},
       withProgramEnd({":menulabel", "   cls white on black",
                       "   drawbox 8  38  14  41 4 bright white on blue fill blue",
                       "   scrput 10  40 yellow on blue ", "   scrput 11  40 yellow on blue ",
                       "   scrput 12  40 yellow on blue ", "   screen 13  40 ", "   inkey %%menuevar", "",
                       "   iff \"%menuevar\" == \"\" then", "        "})},
      {"a description of 80 characters, a command of 600 written whole",
       {"white", "black", "yellow", "blue", "bright white", "blue", "2", "Wide", wide + "cut off",
        longCommand, "w"},
       withProgramEnd({":menulabel", "   cls white on black",
                       "   drawbox 8 -2  14  81 2 bright white on blue fill blue",
                       "   scrput 10  38 yellow on blue Wide", "   scrput 11  0 yellow on blue " + ruleBytes(80),
                       "   scrput 12  0 yellow on blue " + wide, "   screen 13  0 ", "   inkey %%menuevar", "",
                       "   iff \"%menuevar\" == \"w\" then", "        " + longCommand})},
      nineteenChoicesProgram(),
  };
}

// The program tolva writes from examples/demo.mnu.
inline std::vector<std::string> demoProgramLines() {
  // The blanks at both ends separate the colours from the column before them and the text after
  // them.
  const std::string colours = " bright white on blue ";
  // The widest choice has 19 characters, so the choices start at 30, which is 30.5 rounded to the
  // even neighbour. Five choices fill rows 10 to 14, which puts the screen line on row 15 and the
  // bottom of the box on row 16.
  return withProgramEnd({
      ":menulabel",
      "   cls bright white on blue",
      "   drawbox 6  28  16  50 2 bright yellow on blue fill blue",
      "   scrput 8  35" + colours + "Main Menu",
      "   scrput 9  30" + colours + ruleBytes(19),
      "   scrput 10  30" + colours + "W  WordPerfect",
      "   scrput 11  30" + colours + "L  Lotus 1-2-3",
      "   scrput 12  30" + colours + "N  Norton Commander",
      "   scrput 13  30" + colours + "D  Doom",
      "   scrput 14  30" + colours + "X  Exit to DOS",
      "   screen 15  30 ",
      "   inkey %%menuevar",
      "",
      "   iff \"%menuevar\" == \"w\" then",
      "        c:\\wp51\\wp.exe",
      "   elseiff \"%menuevar\" == \"l\" then",
      "        c:\\123\\123.exe",
      "   elseiff \"%menuevar\" == \"n\" then",
      "        c:\\nc\\nc.exe",
      "   elseiff \"%menuevar\" == \"d\" then",
      "        cd c:\\doom ^ doom.exe ^ cd \\",
      "   elseiff \"%menuevar\" == \"x\" then",
      "        quit",
  });
}

// Every program above, the worked example first, as whole files.
inline std::vector<std::string> everyGoldenProgram() {
  // workedExampleProgram has already been through dosText, whereas the demo's bare lines still
  // need it.
  std::vector<std::string> programs = {workedExampleProgram(), dosText(demoProgramLines())};
  // Adds six programs, making eight in all; their names and descriptions are left behind.
  for (const GoldenProgram& golden : unusualMenuPrograms()) programs.push_back(dosText(golden.program));
  return programs;
}

}  // namespace tolva::testing
