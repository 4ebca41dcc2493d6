// Each kind of warning has a stable code: the manual explains every one,
// --allow leaves a kind out, and --strict fails only on the kinds left in.
#include "preview/batch/warning_code.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/preview/preview_support.h"

namespace tolva::testing {
namespace {

using preview::WarningCode;

TEST(WarningCodes, EachHasOneNameAndTheManualExplainsIt) {
  // If the manual cannot be opened, the text stays empty, the heading is not found and the
  // assertion below stops the test.
  std::ifstream in(TOLVA_SOURCE_DIR "/man/tolva-preview.1");
  std::ostringstream manual;
  manual << in.rdbuf();
  const std::string text = manual.str();
  const std::size_t section = text.find("\n.SH WARNING CODES\n");
  ASSERT_NE(section, std::string::npos);
  // Goes through the table itself, so a code added there is checked here at once: name to code,
  // code to name, and its entry in the manual.
  for (const preview::WarningCodeRow& row : preview::warningCodes()) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(preview::warningCodeNamed(row.name), row.code);
    EXPECT_EQ(preview::warningCodeName(row.code), row.name);
    // The line ends on both sides make the name fill its whole line, so a longer name that begins
    // with this one does not pass for it. The search starts at the section's heading, so a mention
    // before it does not count.
    EXPECT_NE(text.find("\n.B " + std::string(row.name) + "\n", section), std::string::npos);
  }
  // kNone stands for no code and has no name to give to --allow.
  EXPECT_EQ(preview::warningCodeName(WarningCode::kNone), "");
}

// Two kinds: a title of its background's colour, and an empty command.
constexpr std::string_view kTwoKinds =
    "white\r\nblack\r\nblue\r\nblue\r\nbright white\r\nblue\r\n2\r\nMain\r\n"
    "Write\r\nwp.exe\r\nw\r\nNothing\r\n\r\nn\r\n";

TEST(WarningCodes, AllowLeavesAKindOutAndStrictFailsOnlyOnTheRest) {
  MemoryHost host;
  host.write("main.mnu", kTwoKinds);
  const std::string invisible =
      "main.mnu:3:1: warning: \"blue\" is the colour of its background on line 4, \"blue\": 4DOS draws the title, the "
      "rule and the choices' texts in it, and they cannot be seen; give one of the two lines another colour "
      "[invisible-text]\n";
  const std::string empty =
      "main.mnu:13:1: warning: choice 2 has no command: its key runs nothing, and the batch program then ends, leaving "
      "4DOS at its prompt [empty-command]\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // Warnings alone leave the status at 0; with --strict it is 2 as long as one kind is left that
  // no --allow names. Each kind needs an --allow of its own. In the tree a warning is indented by
  // two spaces, hence the prefix in the fifth row.
  const Case cases[] = {
      {{"main", "--keys"}, 0, invisible + empty},
      {{"main", "--keys", "--strict"}, 2, invisible + empty},
      {{"main", "--keys", "--strict", "--allow", "empty-command"}, 2, invisible},
      {{"main", "--keys", "--strict", "--allow", "empty-command", "--allow", "invisible-text"}, 0, ""},
      {{"--tree", "main", "--strict", "--allow", "invisible-text"}, 2, "  " + empty},
      {{"--tree", "main", "--strict", "--allow", "invisible-text", "--allow", "empty-command"}, 0, ""},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& arg : c.args) line += arg + " ";
    SCOPED_TRACE(line);
    const PreviewRun run = host.run(c.args);
    EXPECT_EQ(run.exitStatus, c.status);
    // The tree writes its warnings into the tree.
    const std::string& said = c.args[0] == "--tree" ? run.out : run.err;
    // With every kind allowed, no warning of whatever wording may appear, so the bare word is
    // searched for.
    if (c.err.empty()) {
      EXPECT_EQ(said.find("warning:"), std::string::npos) << said;
    } else {
      // The expected text must stand there in one piece, so for two warnings this also checks
      // their order and that nothing comes between them.
      EXPECT_NE(said.find(c.err), std::string::npos) << said;
    }
  }
}

TEST(WarningCodes, AMissingColourIsWarnedAtItsOwnEmptyLine) {
  MemoryHost host;
  host.write("main.mnu", description("2", "Main", {{"Go", "go.exe", "g"}},
                                     {"white", "black", "yellow", "blue", "", "blue"}));
  const PreviewRun run = host.run({"main", "--keys"});
  EXPECT_TRUE(run.err.starts_with("main.mnu:5:1: warning: 4DOS refuses this drawbox and draws no box: ")) << run.err;
  EXPECT_NE(run.err.find("[bad-colour]\n"), std::string::npos) << run.err;
}

TEST(WarningCodes, AMisspelledMenuAndAMenuNameDosCannotTake) {
  MemoryHost host;
  host.write("main.mnu", description("2", "Main", {{"Tools", "utilz", "t"}, {"All", "utilities", "a"}}));
  host.write("utils.mnu", description("2", "Utils", {{"Back", "main", "b"}}));
  host.write("utilities.mnu", description("2", "All", {{"Back", "main", "b"}}));
  const PreviewRun run = host.run({"main", "--keys"});
  EXPECT_EQ(run.err,
            "main.mnu:10:1: warning: utilz is no 4DOS command, and no program or menu of that name is beside the menu "
            "(in c:\\): unless the DOS machine's PATH leads to one, 4DOS says Unknown command \"utilz\"; did you mean "
            "the menu utils (utils.mnu)? [unknown-name]\n"
            "main.mnu:13:1: warning: the menu this command starts, utilities.mnu, has a name DOS cannot take, so DOS "
            "keeps no file of that name and tolva cannot compile it: \"utilities.mnu\" has 9 characters before its "
            "dot, and a DOS name has at most 8 there: DOS takes the characters after the eighth as the extension, so "
            "the dot is a second one. Give it a name of at most 8 characters, such as \"utilitie.mnu\" [menu-name]\n");
  // A bare name with no menu near it is most often a program along PATH: not warned of.
  host.write("main.mnu", description("2", "Main", {{"Edit", "edit", "e"}}));
  // Only main.mnu was written anew: utils.mnu and utilities.mnu are still on the disk, and edit is
  // like neither of them.
  EXPECT_EQ(host.run({"main", "--keys"}).err, "");
}

}  // namespace
}  // namespace tolva::testing
