// Rejected descriptions through the built program with standard output
// redirected: the exact transcript, the exit status, and nothing written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/dos_text.h"
#include "tests/support/fake_platform.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace tolva::testing {
namespace {

// Builds description files that the program must refuse, runs it on each in a fresh folder and
// compares the whole transcript with the expected one. withEntries makes the input, eight header
// lines followed by three lines a choice, and stopped makes the matching output. The table test
// names the file on the command line; the last test types it at the prompt.
const std::vector<std::string> kHeader = {"white", "black", "yellow", "blue",
                                          "white", "blue",  "2",      "Programs"};

std::string withEntries(int count, std::string border = "2") {
  std::vector<std::string> all = kHeader;
  // Index 6 is the border style. It stays text, so a test can pass a value outside the range, such
  // as "0" or "5".
  all[6] = std::move(border);
  for (int i = 1; i <= count; ++i) {
    all.insert(all.end(), {"Choice " + std::to_string(i), "run", std::to_string(i)});
  }
  return dosText(all);
}

std::string stopped(std::string_view message) {
  return std::string(kBannerText) + "\n" + std::string(message) + "\n\n\n" +
         reportText("STOP", "1F4A:00A2") + "\n";
}

TEST(DescriptionRejection, TranscriptsAndNothingWritten) {
  struct Case {
    std::string name;
    std::string description;
    std::string out;
  };
  // The line count case has 8 + 3 + 1 = 12 lines, one too many for whole groups of three. Header
  // lines without a choice give a different report, not STOP.
  const Case cases[] = {
      {"too many entries", withEntries(20), stopped("Menu has too many entries.")},
      {"long key", withEntries(1) + "Another\r\nrun\r\nlong1\r\n",
       stopped("Key field has too many characters.")},
      {"line count", withEntries(1) + "\r\n", stopped("Incorrect number of lines for proper format")},
      {"same key", withEntries(2) + "Again\r\nrun\r\n1\r\n", stopped("Same key used for two actions.")},
      {"border style", withEntries(1, "5"), stopped("Border style must be in the range 1-4")},
      {"exactly eight lines", dosText(kHeader),
       std::string(kBannerText) + "\n" + reportText("Subscript out of range", "22C1:0168") + "\n"},
  };
  const std::string oldBatch = "@echo off\r\necho an earlier menu\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier main.btm must survive byte for byte, and without one none may appear.
    for (const bool earlierBatch : {false, true}) {
      TempDir dir;
      dir.write("main.mnu", c.description);
      if (earlierBatch) dir.write("main.btm", oldBatch);
      const Finished run = runPiped(dir.path(), {"main"});
      EXPECT_EQ(run.out, c.out);
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(run.exitStatus, 1);
      EXPECT_EQ(dir.listing(), earlierBatch ? "main.btm\nmain.mnu\n" : "main.mnu\n");
      if (earlierBatch) {
        EXPECT_EQ(dir.read("main.btm"), oldBatch);
      }
      EXPECT_EQ(dir.read("main.mnu"), c.description);
    }
  }
}

TEST(DescriptionRejection, TypedNameIsReadTheSameWay) {
  TempDir dir;
  dir.write("menus/work.mnu", withEntries(1, "0"));
  const Finished run = runPiped(dir.path(), {"absent"}, "menus/WORK\n");
  EXPECT_EQ(run.exitStatus, 1);
  const std::string stop = stopped("Border style must be in the range 1-4");
  // The banner is cut off stop because here the prompt and the echoed name come between it and the
  // message.
  EXPECT_EQ(run.out, std::string(kBannerText) + std::string(kPromptText) + "menus/WORK\n" +
                         stop.substr(kBannerText.size()));
}

}  // namespace
}  // namespace tolva::testing
