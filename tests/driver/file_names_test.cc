/*
 * Puts typed names through deriveFileNames and checks the two paths it leaves in the run state.
 * The name goes in as descriptionPath, which the call both reads and overwrites, so each case gets
 * a fake platform and run context of its own. A refused name ends in a thrown RunEnded, which the
 * second test catches to look at the status and the console text.
 */
#include "driver/file_names.h"

#include <gtest/gtest.h>

#include "tests/support/fake_platform.h"

namespace tolva {
namespace {

struct Case {
  std::string_view name;
  std::string_view descriptionPath;
  std::string_view outputPath;
  bool fileFound;  // false once the empty name raised 53
};

TEST(DeriveFileNames, DerivesBothPaths) {
  // Only a dot after the last separator counts as an extension: c:\my.dir\main still gets .mnu,
  // while main. is left as it is. Outer blanks go only when there is an extension, so "  main.mnu
  // " becomes main.mnu but "main  " becomes "main  .mnu".
  const Case cases[] = {
      {"main", "main.mnu", "main.btm", true},
      {"MAIN.MNU", "main.mnu", "main.btm", true},
      {"Main.Txt", "main.txt", "main.btm", true},
      {"main.", "main.", "main.btm", true},
      {"c:\\menus\\main", "c:\\menus\\main.mnu", "c:\\menus\\main.btm", true},
      {"c:\\my.dir\\main", "c:\\my.dir\\main.mnu", "c:\\my.dir\\main.btm", true},
      {"..\\menus\\main", "..\\menus\\main.mnu", "..\\menus\\main.btm", true},
      {"A.OLD\\Main.Mnu", "a.old\\main.mnu", "a.old\\main.btm", true},
      {".\\main", ".\\main.mnu", ".\\main.btm", true},
      {"my.dir/sub.d/main.x", "my.dir/sub.d/main.x", "my.dir/sub.d/main.btm", true},
      {"  my.dir\\main ", "  my.dir\\main .mnu", "  my.dir\\main .btm", true},
      {"my.dir\\", "my.dir\\.mnu", "my.dir\\.btm", true},
      {"NUL", "nul.mnu", "nul.btm", true},
      {"x.btm", "x.btm", "x.btm", true},
      {"", ".mnu", ".btm", false},
      {"main  ", "main  .mnu", "main  .btm", true},
      {"  main", "  main.mnu", "  main.btm", true},
      {"   ", "   .mnu", "   .btm", false},
      {"  main.mnu  ", "main.mnu", "main.btm", true},
      {"ta\tb", "ta\tb.mnu", "ta\tb.btm", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakePlatform fake;
    RunContext run(fake.platform());
    run.state.descriptionPath = c.name;
    // Set beforehand, so that a false afterwards can only come from the call.
    run.state.fileFound = true;
    deriveFileNames(run);
    EXPECT_EQ(run.state.descriptionPath, c.descriptionPath);
    EXPECT_EQ(run.state.outputPath, c.outputPath);
    EXPECT_EQ(run.state.fileFound, c.fileFound);
    EXPECT_FALSE(run.handling);
    EXPECT_EQ(fake.console.output, "");
  }
}

TEST(DeriveFileNames, BlankInsideIsTheUsageFailure) {
  // Blanks at the ends are allowed; one between other characters is not, even just before the
  // extension's word.
  for (const std::string_view name : {"a b", "  A B  ", "main  x.mnu"}) {
    SCOPED_TRACE(name);
    testing::FakePlatform fake;
    RunContext run(fake.platform());
    run.state.descriptionPath = name;
    try {
      deriveFileNames(run);
      FAIL() << "the run went on";
    } catch (const RunEnded& ended) {
      EXPECT_EQ(ended.status, kExitFailure);
    }
    EXPECT_EQ(fake.console.output,
              "\nusage: tolva [description-file]\n\n\n"
              "STOP in line 0 of module TOLVA    at address 1F4A:00A2\n");
    EXPECT_EQ(run.state.outputPath, "");
  }
}

}  // namespace
}  // namespace tolva
