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
#include "tests/generator/golden_programs.h"
#include "tests/support/fake_platform.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace tolva::testing {
namespace {

// A description file: the lines joined with CR LF.
std::string description(const std::vector<std::string>& lines) { return dosText(lines); }

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky. If
// stat fails, the test is marked failed and the zeroed info gives 0.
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
  // The lengths above add up to 457, and 18 line ends of two bytes add 36, which makes 493.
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
  // The name typed in capitals finds the same description and replaces the same program; no
  // MAIN.BTM appears beside it.
  EXPECT_EQ(dir.listing(), "main.btm\nmain.mnu\n");
}

TEST(BatchMenu, ProgramsForUnusualMenus) {
  for (const GoldenProgram& c : unusualMenuPrograms()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("menu.mnu", description(c.description));
    const Finished run = runPiped(dir.path(), {"menu"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, banner());
    EXPECT_EQ(dir.read("menu.btm"), dosText(c.program));
    // A description has 8 lines before its entries and 3 for each entry; a program has 12 fixed
    // lines and 3 for each entry. So 11 lines of description hold one entry and give 15 lines of
    // program. The division drops leftover lines that do not fill an entry.
    const std::size_t entries = (c.description.size() - 8) / 3;
    EXPECT_EQ(c.program.size(), 3 * entries + 12);
  }
}

TEST(BatchMenu, ReplacesAnExistingProgramWholeKeepingItsPermissions) {
  TempDir dir;
  dir.write("main.mnu", kTwoChoiceMenu);
  // Longer than the new program, so any old bytes left at the end would show. The name is in
  // capitals while the run derives main.btm: the existing file must be found whatever its case and
  // keep its own spelling.
  dir.write("MAIN.BTM", std::string(5000, 'x'));
  // The execute bits tell kept permissions from those of a newly made data file, which would
  // normally lack them.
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
  // For x.btm the derived output path is the description's own path, so writing it would destroy
  // the source. All three cases are reported from the same address, and the directory must be left
  // as it was.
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
      // Renaming over a file asks for write permission on the directory, not on the file, so this
      // case shows that the old program's own mode is respected too.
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
  // Swaps the 8 bytes of the title for 200,000, far more than the limit lets through.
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
    // By default SIGXFSZ kills a process that writes past its file-size limit. Ignored, it lets
    // the write fail with an error that the program can report as a full disk. An ignored signal
    // and a resource limit both outlast an exec.
    const Finished run = runPiped(dir.path(), {"main"}, {}, [] {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{100, 100};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, reported("Disk full", c.location));
    EXPECT_EQ(dir.read("main.btm"), "the old program");
    // No temporary file may stay behind after the failure.
    EXPECT_EQ(dir.listing(), "main.btm\nmain.mnu\n");
  }
}

TEST(BatchMenu, DiskFullOnTheFakeDiskKeepsTheOldProgram) {
  FakePlatform fake;
  fake.files.files["main.mnu"] = std::string(kTwoChoiceMenu);
  fake.files.files["main.btm"] = "the old program";
  fake.files.diskCapacity = 100;
  EXPECT_EQ(fake.run("main"), 1);
  // The same small menu is reported at 03AE on the real disk, where the close fails; here the
  // address is the one for a failure while writing.
  EXPECT_EQ(fake.console.output, reported("Disk full", "2630:00DA"));
  // Just the description and the old program: what was written before the failure is gone.
  EXPECT_EQ(fake.files.files.size(), 2u);
  EXPECT_EQ(fake.files.files["main.btm"], "the old program");
  EXPECT_EQ(fake.files.openCount(), 0);
}

// The shipped example, compiled as the README's command compiles it, against
// the program written out by hand.
TEST(BatchMenu, DemoMenu) {
  // TOLVA_SOURCE_DIR has to be defined by the build. The example is copied out first because the
  // program is written beside its description, which would otherwise be in the source tree.
  const std::filesystem::path source = TOLVA_SOURCE_DIR;
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "examples");
  std::filesystem::copy_file(source / "examples" / "demo.mnu", dir.path() / "examples" / "demo.mnu");
  const Finished run = runPiped(dir.path(), {"examples/demo"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, banner());
  const std::string want = dosText(demoProgramLines());
  // The output follows the description into examples, not into the directory the run was started
  // in.
  EXPECT_EQ(dir.read("examples/demo.btm"), want);
}

}  // namespace
}  // namespace tolva::testing
