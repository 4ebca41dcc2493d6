// The built program turning descriptions into batch programs on a real
// disk: whole files compared byte for byte, and the output file's failures.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/generator/worked_example.h"
#include "tests/support/fake_platform.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace tolva::testing {
namespace {

// A description file: the lines joined with CR LF.
std::string description(const std::vector<std::string>& lines) { return dosText(lines); }

std::string banner() { return std::string(kBannerText); }

std::string reported(std::string_view what, std::string_view location) {
  return banner() + "\n" + reportText(what, location) + "\n";
}

// The tail that every program ends with, after its key tests.
const std::vector<std::string> kProgramEnd = {"   else", "       beep 200 4", "       goto menulabel",
                                              "   endiff"};

std::vector<std::string> withEnd(std::vector<std::string> lines) {
  lines.insert(lines.end(), kProgramEnd.begin(), kProgramEnd.end());
  return lines;
}

mode_t modeOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info.st_mode & 07777;
}

TEST(BatchMenu, WorkedExampleByteForByte) {
  // The lines as typed match their known lengths: 18 lines, 493 bytes.
  const auto lines = workedExampleLines();
  const std::size_t lengths[] = {10, 21, 57, 40, 47, 47, 46, 17, 19, 0, 30, 23, 34, 12, 7, 17, 21, 9};
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), lengths[i]) << "line " << i + 1;
  ASSERT_EQ(workedExampleProgram().size(), 493u);

  TempDir dir;
  dir.write("main.mnu", kTwoChoiceMenu);
  const Finished first = runPiped(dir.path(), {"main"});
  EXPECT_EQ(first.exitStatus, 0);
  EXPECT_EQ(first.out, banner());
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(dir.read("main.btm"), workedExampleProgram());
  EXPECT_EQ(dir.read("main.mnu"), kTwoChoiceMenu);
  EXPECT_EQ(dir.listing(), "main.btm\nmain.mnu\n");

  // A second run gives the same bytes.
  const Finished second = runPiped(dir.path(), {"MAIN.MNU"});
  EXPECT_EQ(second.exitStatus, 0);
  EXPECT_EQ(dir.read("main.btm"), workedExampleProgram());
  EXPECT_EQ(dir.listing(), "main.btm\nmain.mnu\n");
}

TEST(BatchMenu, ProgramsForUnusualMenus) {
  struct Case {
    std::string_view name;
    std::vector<std::string> lines;  // of the description
    std::vector<std::string> want;   // of the batch program
  };
  const std::string title90(90, 'T');
  // As written in the description, and as the batch program must have it.
  const std::pair<std::string, std::string> bigTitle = {
      std::string(50'000, 'T') + '\0' + std::string(50'000, 't'),
      std::string(50'000, 'T') + std::string(50'000, 't')};
  const std::pair<std::string, std::string> bigCommand = {
      "  run" + std::string(70'000, ' ') + '\0' + "it  ", "run" + std::string(70'000, ' ') + "it"};
  const std::string longCommand = "cd c:\\apps\\wp51\\program ^ wp.exe /nk /m=startup.mac "
                                  "/d-c:\\temp\\wpwork ^ cd \\ " + std::string(520, 'x');
  const std::string wide = "0123456789012345678901234567890123456789"
                           "0123456789012345678901234567890123456789";
  std::vector<Case> cases = {
      {"one entry",
       {"white", "black", "yellow", "blue", "bright white", "blue", "1", "Only one", "Run the editor",
        "edit \"a b\" %1", "e"},
       withEnd({":menulabel", "   cls white on black",
                "   drawbox 8  31  14  48 1 bright white on blue fill blue",
                "   scrput 10  36 yellow on blue Only one", "   scrput 11  33 yellow on blue " + ruleBytes(14),
                "   scrput 12  33 yellow on blue Run the editor", "   screen 13  33 ", "   inkey %%menuevar", "",
                "   iff \"%menuevar\" == \"e\" then", "        edit \"a b\" %1"})},
      {"a title of 90 characters",
       {"white", "black", "yellow", "blue", "bright white", "blue", "2", title90, "Go", "go", "g"},
       withEnd({":menulabel", "   cls white on black", "   drawbox 8 -7  14  86 2 bright white on blue fill blue",
                "   scrput 10 -5 yellow on blue " + title90, "   scrput 11 -5 yellow on blue " + ruleBytes(90),
                "   scrput 12 -5 yellow on blue Go", "   screen 13 -5 ", "   inkey %%menuevar", "",
                "   iff \"%menuevar\" == \"g\" then", "        go"})},
      // Longer than what is held: copied from the description, NULs dropped.
      {"a title and a command left in the description",
       {"white", "black", "yellow", "blue", "bright white", "blue", "2", bigTitle.first, "Go",
        bigCommand.first, "g"},
       withEnd({":menulabel", "   cls white on black",
                "   drawbox 8 -49962  14  50041 2 bright white on blue fill blue",
                "   scrput 10 -49960 yellow on blue " + bigTitle.second,
                "   scrput 11 -49960 yellow on blue " + ruleBytes(100'000), "   scrput 12 -49960 yellow on blue Go",
                "   screen 13 -49960 ", "   inkey %%menuevar", "", "   iff \"%menuevar\" == \"g\" then",
                "        " + bigCommand.second})},
      {"empty title, description, command and key",
       {"white", "black", "yellow", "blue", "bright white", "blue", "4", "", "", "", ""},
       withEnd({":menulabel", "   cls white on black", "   drawbox 8  38  14  41 4 bright white on blue fill blue",
                "   scrput 10  40 yellow on blue ", "   scrput 11  40 yellow on blue ",
                "   scrput 12  40 yellow on blue ", "   screen 13  40 ", "   inkey %%menuevar", "",
                "   iff \"%menuevar\" == \"\" then", "        "})},
      {"a description of 80 characters, a command of 600 written whole",
       {"white", "black", "yellow", "blue", "bright white", "blue", "2", "Wide", wide + "cut off",
        longCommand, "w"},
       withEnd({":menulabel", "   cls white on black", "   drawbox 8 -2  14  81 2 bright white on blue fill blue",
                "   scrput 10  38 yellow on blue Wide", "   scrput 11  0 yellow on blue " + ruleBytes(80),
                "   scrput 12  0 yellow on blue " + wide, "   screen 13  0 ", "   inkey %%menuevar", "",
                "   iff \"%menuevar\" == \"w\" then", "        " + longCommand})},
  };

  // Nineteen entries: the box's top is row -1, right after "drawbox".
  Case nineteen{"nineteen entries",
                {"white", "black", "yellow", "blue", "bright white", "blue", "3", "Nineteen"},
                {":menulabel", "   cls white on black", "   drawbox-1  34  23  45 3 bright white on blue fill blue",
                 "   scrput 1  36 yellow on blue Nineteen", "   scrput 2  36 yellow on blue " + ruleBytes(8)}};
  std::vector<std::string> tests = {"   inkey %%menuevar", ""};
  for (int i = 0; i < 19; ++i) {
    const std::string letter(1, static_cast<char>('A' + i));
    nineteen.lines.insert(nineteen.lines.end(), {"Choice " + letter, "run " + letter, letter});
    nineteen.want.push_back("   scrput " + std::to_string(3 + i) + "  36 yellow on blue Choice " + letter);
    tests.push_back(std::string(i == 0 ? "   iff " : "   elseiff ") + "\"%menuevar\" == \"" + letter + "\" then");
    tests.push_back("        run " + letter);
  }
  nineteen.want.push_back("   screen 22  36 ");
  nineteen.want.insert(nineteen.want.end(), tests.begin(), tests.end());
  nineteen.want = withEnd(nineteen.want);
  cases.push_back(nineteen);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("menu.mnu", description(c.lines));
    const Finished run = runPiped(dir.path(), {"menu"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, banner());
    EXPECT_EQ(dir.read("menu.btm"), dosText(c.want));
    const std::size_t entries = (c.lines.size() - 8) / 3;
    EXPECT_EQ(c.want.size(), 3 * entries + 12);
  }
}

TEST(BatchMenu, ReplacesAnExistingProgramWholeKeepingItsPermissions) {
  TempDir dir;
  dir.write("main.mnu", kTwoChoiceMenu);
  dir.write("MAIN.BTM", std::string(5000, 'x'));
  std::filesystem::permissions(dir.path() / "MAIN.BTM", std::filesystem::perms(0754));
  const Finished run = runPiped(dir.path(), {"main"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, banner());
  EXPECT_EQ(dir.read("MAIN.BTM"), workedExampleProgram());
  EXPECT_EQ(modeOf(dir.path() / "MAIN.BTM"), 0754u);
  EXPECT_EQ(dir.listing(), "MAIN.BTM\nmain.mnu\n");
}

TEST(BatchMenu, OutputThatCannotBeWrittenLeavesEverythingAsItWas) {
  struct Case {
    std::string_view name;
    std::string_view command;
    std::string_view report;
  };
  const Case cases[] = {
      {"the description itself", "x.btm", "File already open"},
      {"a read-only program", "main", "Path/File access error"},
      {"a directory", "main", "Path/File access error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string want = "x.btm\n";
    if (c.command == "x.btm") {
      dir.write("x.btm", kTwoChoiceMenu);
    } else if (c.name == "a directory") {
      dir.write("main.mnu", kTwoChoiceMenu);
      std::filesystem::create_directory(dir.path() / "main.btm");
      want = "main.btm\nmain.mnu\n";
    } else {
      dir.write("main.mnu", kTwoChoiceMenu);
      dir.write("main.btm", "the old program");
      std::filesystem::permissions(dir.path() / "main.btm", std::filesystem::perms(0444));
      want = "main.btm\nmain.mnu\n";
    }
    const Finished run = runPiped(dir.path(), {std::string(c.command)});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, reported(c.report, "2630:0040"));
    EXPECT_EQ(dir.listing(), want);
    if (c.command == "x.btm") {
      EXPECT_EQ(dir.read("x.btm"), kTwoChoiceMenu);
    } else if (c.name == "a read-only program") {
      EXPECT_EQ(dir.read("main.btm"), "the old program");
    }
  }
}

TEST(BatchMenu, DiskFullKeepsTheOldProgram) {
  // A file-size limit of 100 bytes: the program is held back until the close
  // and fails there; one with a huge title fails while it is written.
  struct Case {
    std::string_view name;
    std::string menu;
    std::string_view location;
  };
  std::string hugeTitle = std::string(kTwoChoiceMenu);
  hugeTitle.replace(hugeTitle.find("Programs"), 8, std::string(200'000, 'P'));
  const Case cases[] = {
      {"small program", std::string(kTwoChoiceMenu), "2630:03AE"},
      {"huge title", hugeTitle, "2630:00DA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("main.mnu", c.menu);
    dir.write("main.btm", "the old program");
    const Finished run = runPiped(dir.path(), {"main"}, {}, [] {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{100, 100};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, reported("Disk full", c.location));
    EXPECT_EQ(dir.read("main.btm"), "the old program");
    EXPECT_EQ(dir.listing(), "main.btm\nmain.mnu\n");
  }
}

TEST(BatchMenu, DiskFullOnTheFakeDiskKeepsTheOldProgram) {
  FakePlatform fake;
  fake.files.files["main.mnu"] = std::string(kTwoChoiceMenu);
  fake.files.files["main.btm"] = "the old program";
  fake.files.diskCapacity = 100;
  EXPECT_EQ(fake.run("main"), 1);
  EXPECT_EQ(fake.console.output, reported("Disk full", "2630:00DA"));
  EXPECT_EQ(fake.files.files.size(), 2u);
  EXPECT_EQ(fake.files.files["main.btm"], "the old program");
  EXPECT_EQ(fake.files.openCount(), 0);
}

// The shipped example, compiled as the README's command compiles it, against
// the program written out by hand.
TEST(BatchMenu, DemoMenu) {
  const std::filesystem::path source = TOLVA_SOURCE_DIR;
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "examples");
  std::filesystem::copy_file(source / "examples" / "demo.mnu", dir.path() / "examples" / "demo.mnu");
  const Finished run = runPiped(dir.path(), {"examples/demo"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, banner());
  const std::string colours = " bright white on blue ";
  const std::string want = dosText(withEnd({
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
  }));
  EXPECT_EQ(dir.read("examples/demo.btm"), want);
}

}  // namespace
}  // namespace tolva::testing
