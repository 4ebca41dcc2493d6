// The program run through pipes: the dialogue, the reports and the exit
// statuses as scripts and make see them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "driver/help_request.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/fake_platform.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace tolva::testing {
namespace {

// Runs the program with its input and output on pipes, in a fresh folder for each test, and
// compares standard output byte for byte and the exit status. A name comes from the command line
// or, when that is missing or not found, from lines fed to the prompt. Here prompted builds the
// expected dialogue, one prompt, echo and line end for each line read, and banner and reportText
// supply the text around it.
std::string prompted(std::initializer_list<std::string_view> echoed) {
  std::string out;
  for (const auto line : echoed) out += std::string(kPromptText) + std::string(line) + "\n";
  return out;
}

TEST(DriverPiped, FoundNameRunsSilently) {
  TempDir dir;
  // Stored in capitals, so the lower-case and mixed names match without regard to case. The later
  // runs also meet the batch program of the first.
  dir.write("MAIN.MNU", kTwoChoiceMenu);
  for (const char* name : {"main", "MAIN", "Main.mnu"}) {
    SCOPED_TRACE(name);
    const Finished run = runPiped(dir.path(), {name});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, banner());
    EXPECT_EQ(run.err, "");
  }
}

TEST(DriverPiped, HelpAndVersionGoToStandardOutput) {
  TempDir dir;
  for (const char* word : {"--help", "-h", "-?", "/?"}) {
    SCOPED_TRACE(word);
    const Finished run = runPiped(dir.path(), {word});
    EXPECT_EQ(run.exitStatus, 0);
    // Help comes without the banner, unlike an ordinary run.
    EXPECT_EQ(run.out, kHelpText);
    EXPECT_EQ(run.err, "");
  }
  const Finished version = runPiped(dir.path(), {"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.out, "Tolva Version 1.0\n");
  EXPECT_EQ(dir.listing(), "");
}

TEST(DriverPiped, ExitNameEndsTheRunInEveryLetterCase) {
  TempDir dir;
  for (const char* name : {"nul", "NUL", "Nul", "nul.mnu", "NUL.MNU"}) {
    SCOPED_TRACE(name);
    const Finished run = runPiped(dir.path(), {name});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, banner());
  }
  const Finished typed = runPiped(dir.path(), {}, "NuL\n");
  EXPECT_EQ(typed.exitStatus, 0);
  // The echo keeps the letter case as typed, even though the comparison with NUL ignores it.
  EXPECT_EQ(typed.out, banner(prompted({"NuL"})));
  EXPECT_EQ(dir.listing(), "");
}

TEST(DriverPiped, MissingNamesPromptAgainSilently) {
  TempDir dir;
  // CR LF counts as one line end and a lone CR as another, so this input reads as "nothing", an
  // empty line, "also" and "nul". The last line has no line end, yet is still taken.
  const Finished run = runPiped(dir.path(), {"absent"}, "nothing\r\n\ralso\rnul");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, banner(prompted({"nothing", "", "also", "nul"})));
}

TEST(DriverPiped, RefusedLinesAreTypedAgain) {
  TempDir dir;
  // A comma, or text after a closing quote, makes the line invalid: it is echoed, refused and
  // asked for again, and the run goes on.
  const Finished run = runPiped(dir.path(), {}, "a,b\n\"main\" x\nnul\n");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, banner(std::string(kPromptText) + "a,b\nRedo from start\n" +
                            std::string(kPromptText) + "\"main\" x\nRedo from start\n" +
                            prompted({"nul"})));
}

TEST(DriverPiped, QuotedAndSpacedNamesAreFound) {
  TempDir dir;
  dir.write("main.mnu", kTwoChoiceMenu);
  for (const char* line : {"  \"main\"  ", "   main   ", "\tMAIN.MNU", "\"main"}) {
    SCOPED_TRACE(line);
    const Finished run = runPiped(dir.path(), {}, std::string(line) + "\n");
    EXPECT_EQ(run.exitStatus, 0);
    // The echo shows the line with its blanks and quotes; they are dropped just for the file
    // lookup, where a missing closing quote is accepted too.
    EXPECT_EQ(run.out, banner(prompted({line})));
  }
}

TEST(DriverPiped, ADottedFolderIsNoExtension) {
  // The batch program goes beside the description, whatever dots the folders
  // have; an unrelated a.btm stays as it is.
  TempDir dir;
  dir.write("a.old/main.mnu", kTwoChoiceMenu);
  dir.write("menus/main.mnu", kTwoChoiceMenu);
  dir.write("a.btm", "unrelated");
  // Writing a file here makes the work folder exist, so that the second run can start inside it.
  dir.write("work/keep", "");
  const Finished dotted = runPiped(dir.path(), {"A.OLD\\main.mnu"});
  EXPECT_EQ(dotted.exitStatus, 0);
  EXPECT_EQ(dotted.out, banner());
  EXPECT_TRUE(dir.exists("a.old/main.btm"));
  const Finished parent = runPiped(dir.path() / "work", {"..\\menus\\main"});
  EXPECT_EQ(parent.exitStatus, 0);
  EXPECT_EQ(parent.out, banner());
  EXPECT_TRUE(dir.exists("menus/main.btm"));
  // Cutting the name at its first dot would turn A.OLD\main.mnu into a.btm and overwrite this
  // file. The same mistake with ..\menus\main would leave work/.btm.
  EXPECT_EQ(dir.read("a.btm"), "unrelated");
  EXPECT_EQ(dir.listing(), "a.btm\na.old\nmenus\nwork\n");
  EXPECT_FALSE(dir.exists("work/.btm"));
}

TEST(DriverPiped, TwoWordsAreTheUsageFailure) {
  TempDir dir;
  const std::string usage =
      "\nusage: tolva [description-file]\n\n\n" + reportText("STOP", "1F4A:00A2") + "\n";
  const Finished fromCommandLine = runPiped(dir.path(), {"a", "b"});
  EXPECT_EQ(fromCommandLine.exitStatus, 1);
  EXPECT_EQ(fromCommandLine.out, banner(usage));
  const Finished typed = runPiped(dir.path(), {}, "my menu\n");
  EXPECT_EQ(typed.exitStatus, 1);
  // The typed line is echoed before it is split into words, so the usage text follows the echo.
  EXPECT_EQ(typed.out, banner(prompted({"my menu"}) + usage));
  // Trailing blanks on the command line are part of the name, not a word.
  const Finished trailing = runPiped(dir.path(), {"main  "}, "nul\n");
  // No main.mnu exists here, so the padded name leads to the prompt, where nul ends the run with
  // status 0. Counted as two words it would give 1.
  EXPECT_EQ(trailing.exitStatus, 0);
}

TEST(DriverPiped, BadNamesEndTheRunWithTheReport) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string text;
  };
  // A missing folder ends the run, whereas a missing file in an existing folder brings the prompt
  // back. An empty input marks the cases whose name comes from the command line.
  const Case cases[] = {
      {{"nodir\\main"}, "", "Path not found"},
      {{}, "nodir/main\n", "Path not found"},
      {{"menu?"}, "", "Bad file name"},
      {{"toolongname"}, "", "Bad file name"},
      {{"q:menu"}, "", "Device unavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " " + c.input);
    const Finished run = runPiped(dir.path(), c.args, c.input);
    EXPECT_EQ(run.exitStatus, 1);
    // The input already ends in a line end, so it serves as the echo unchanged.
    const std::string echo = c.input.empty() ? "" : std::string(kPromptText) + c.input;
    EXPECT_EQ(run.out, banner(echo + "\n" + reportText(c.text, "1F4A:0274") + "\n"));
  }
}

TEST(DriverPiped, EndOfInputAtThePrompt) {
  TempDir dir;
  const Finished run = runPiped(dir.path(), {}, "");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, banner(std::string(kPromptText) + "\n" +
                            reportText("Input past end of file", "1F4A:01E8") + "\n"));
  // No escape byte may reach a pipe, so colour sequences must stay out of redirected output.
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
}

TEST(DriverPiped, TypedLinesKeepTheirFirst255Bytes) {
  TempDir dir;
  const std::string typed(300, 'a');
  const Finished run = runPiped(dir.path(), {}, typed + "\nnul\n");
  EXPECT_EQ(run.exitStatus, 1);
  // Of the 300 bytes typed, 255 are echoed and the other 45 are dropped. The shortened name is
  // still too long for DOS, so the run ends before it reads nul.
  EXPECT_EQ(run.out, banner(std::string(kPromptText) + typed.substr(0, 255) + "\n\n" +
                            reportText("Bad file name", "1F4A:0274") + "\n"));
}

TEST(DriverPiped, OutputThatCannotBeWrittenIsAFailure) {
  TempDir dir;
  const Finished run = runPiped(dir.path(), {"nul"}, "", [] {
    // Writes to /dev/full fail as on a full disk. The name nul otherwise ends with status 0, so
    // the 1 expected below comes from the failed output.
    const int full = ::open("/dev/full", O_WRONLY);
    ::dup2(full, 1);
  });
  EXPECT_EQ(run.exitStatus, 1);
}

}  // namespace
}  // namespace tolva::testing
