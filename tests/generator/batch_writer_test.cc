#include "generator/batch_writer.h"

#include <gtest/gtest.h>

#include "run/failure_handler.h"
#include "tests/generator/worked_example.h"
#include "tests/support/fake_platform.h"

namespace tolva {
namespace {

using testing::FakePlatform;
using namespace std::string_literals;
using namespace std::string_view_literals;

// Writes loaded to outputPath on the fake disk; the exit status the run
// ended with, or -1 when the writer returned.
int write(FakePlatform& fake, const LoadedDescription& loaded, std::string_view outputPath = "main.btm") {
  RunContext run(fake.platform());
  run.state.outputPath = outputPath;
  const MenuLayout layout = computeLayout(loaded.entryCount(), loaded.menuWidth,
                                          loaded.header.title.length());
  try {
    writeBatchMenu(run, loaded, layout);
    EXPECT_EQ(run.batchProgram, nullptr);
    return -1;
  } catch (const RunEnded& ended) {
    return ended.status;
  }
}

TEST(WriteBatchMenu, WritesTheWorkedExampleLineByLine) {
  FakePlatform fake;
  EXPECT_EQ(write(fake, testing::workedExampleDescription()), -1);
  EXPECT_EQ(fake.files.files["main.btm"], testing::workedExampleProgram());
  EXPECT_EQ(fake.console.output, "");
  EXPECT_EQ(fake.files.openCount(), 0);
  // One create, one write per line, one commit.
  ASSERT_EQ(fake.files.log.size(), 20u);
  EXPECT_EQ(fake.files.log.front(), "create main.btm");
  EXPECT_EQ(fake.files.log[1], "write main.btm");
  EXPECT_EQ(fake.files.log.back(), "commit main.btm");
}

TEST(WriteBatchMenu, CopiesHugeTextsWhole) {
  // Texts far bigger than a line buffer: a title, a colour word, and the
  // rule as wide as the title.
  LoadedDescription loaded = testing::workedExampleDescription();
  const std::string title(100'000, 'T');
  loaded.header.title = title;
  loaded.header.textBg = std::string(5000, 'b');
  loaded.menuWidth = 100'000;
  FakePlatform fake;
  ASSERT_EQ(write(fake, loaded), -1);
  const std::string colours = "yellow on " + loaded.header.textBg.held() + " ";
  // (80 - 100000) / 2 = -49960, for the rule, the title and the choices.
  const std::string want =
      ":menulabel\r\n"
      "   cls white on black\r\n"
      "   drawbox 8 -49962  15  50041 2 bright white on blue fill " + loaded.header.textBg.held() + "\r\n"
      "   scrput 10 -49960 " + colours + title + "\r\n"
      "   scrput 11 -49960 " + colours + testing::ruleBytes(100'000) + "\r\n"
      "   scrput 12 -49960 " + colours + "Edit a document\r\n"
      "   scrput 13 -49960 " + colours + "Leave the menu\r\n"
      "   screen 14 -49960 \r\n";
  const std::string& got = fake.files.files["main.btm"];
  EXPECT_EQ(got.substr(0, want.size()), want);
  EXPECT_EQ(got.substr(want.size()), testing::workedExampleProgram().substr(
                                         testing::workedExampleProgram().find("   inkey")));
}

// The box, title and cursor rows of every entry count: centred, except that
// the box never starts above row 0, which moves only the menu of 19 choices
// one row down (a box from row 0 to 24, as 4DOS's own full-screen frame).
TEST(WriteBatchMenu, PutsEveryEntryCountOnTheScreenRowsItAlwaysHad) {
  struct Case {
    int entries;
    std::string_view drawbox, title, screen;
  };
  const Case cases[] = {
      {1, "drawbox 8  30  14  48 ", "scrput 10  36 ", "screen 13  32 "},
      {2, "drawbox 8  30  15  48 ", "scrput 10  36 ", "screen 14  32 "},
      {3, "drawbox 7  30  15  48 ", "scrput 9  36 ", "screen 14  32 "},
      {4, "drawbox 6  30  15  48 ", "scrput 8  36 ", "screen 14  32 "},
      {5, "drawbox 6  30  16  48 ", "scrput 8  36 ", "screen 15  32 "},
      {6, "drawbox 6  30  17  48 ", "scrput 8  36 ", "screen 16  32 "},
      {7, "drawbox 5  30  17  48 ", "scrput 7  36 ", "screen 16  32 "},
      {8, "drawbox 4  30  17  48 ", "scrput 6  36 ", "screen 16  32 "},
      {9, "drawbox 4  30  18  48 ", "scrput 6  36 ", "screen 17  32 "},
      {10, "drawbox 4  30  19  48 ", "scrput 6  36 ", "screen 18  32 "},
      {11, "drawbox 3  30  19  48 ", "scrput 5  36 ", "screen 18  32 "},
      {12, "drawbox 2  30  19  48 ", "scrput 4  36 ", "screen 18  32 "},
      {13, "drawbox 2  30  20  48 ", "scrput 4  36 ", "screen 19  32 "},
      {14, "drawbox 2  30  21  48 ", "scrput 4  36 ", "screen 20  32 "},
      {15, "drawbox 1  30  21  48 ", "scrput 3  36 ", "screen 20  32 "},
      {16, "drawbox 0  30  21  48 ", "scrput 2  36 ", "screen 20  32 "},
      {17, "drawbox 0  30  22  48 ", "scrput 2  36 ", "screen 21  32 "},
      {18, "drawbox 0  30  23  48 ", "scrput 2  36 ", "screen 22  32 "},
      {19, "drawbox 0  30  24  48 ", "scrput 2  36 ", "screen 23  32 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.entries << " entries");
    LoadedDescription loaded = testing::workedExampleDescription();
    loaded.entries.resize(static_cast<std::size_t>(c.entries), loaded.entries[0]);
    FakePlatform fake;
    ASSERT_EQ(write(fake, loaded), -1);
    const std::string& got = fake.files.files["main.btm"];
    EXPECT_NE(got.find("\r\n   "s + std::string(c.drawbox) + "2 bright white"), std::string::npos);
    EXPECT_NE(got.find("\r\n   "s + std::string(c.title) + "yellow on blue Programs\r\n"), std::string::npos);
    EXPECT_NE(got.find("\r\n   "s + std::string(c.screen) + "\r\n"), std::string::npos);
  }
}

// The worked example with its title, a colour word and a command left in an
// open description instead of held, NULs among their bytes.
struct PlacedTexts {
  static constexpr std::string_view kDescription = "  Pro\0grams  |white|edit \0\0letter.txt"sv;

  PlacedTexts() {
    fake.files.files["menu.mnu"] = std::string(kDescription);
    fake.files.files["MAIN.BTM"] = "the old program";
    run.state.descriptionPath = "menu.mnu";
    run.state.outputPath = "main.btm";
    openDescription(run, Site::kLoadOpen);
    run.countedDescription = run.description->identity();
    loaded.header.title = LineText::inDescription(2, 11, 8);
    loaded.header.screenFg = LineText::inDescription(14, 19, 5);
    loaded.entries[0].command = LineText::inDescription(20, 37, 15);
    loaded.descriptionVersion = run.description->version().version;
  }

  // The console text of the run's ending, or "" when the writer returned.
  std::string write() {
    try {
      writeBatchMenu(run, loaded, computeLayout(2, 15, 8));
    } catch (const RunEnded&) {
      return fake.console.output;
    }
    return "";
  }

  FakePlatform fake;
  RunContext run{fake.platform()};
  LoadedDescription loaded = testing::workedExampleDescription();
};

TEST(WriteBatchMenu, CopiesTextsLeftInTheDescriptionWithoutTheirNuls) {
  for (const std::size_t chunk : {std::size_t{64 * 1024}, std::size_t{1}, std::size_t{3}}) {
    SCOPED_TRACE(chunk);
    PlacedTexts placed;
    placed.fake.files.readChunk = chunk;
    EXPECT_EQ(placed.write(), "");
    EXPECT_EQ(placed.fake.files.files["MAIN.BTM"], testing::workedExampleProgram());
    EXPECT_EQ(placed.fake.files.files["menu.mnu"], PlacedTexts::kDescription);
    // The description is still open, and was checked before the commit.
    EXPECT_NE(placed.run.description, nullptr);
    const auto& log = placed.fake.files.log;
    EXPECT_EQ(log[log.size() - 2], "version menu.mnu");
    EXPECT_EQ(log.back(), "commit main.btm");  // the name created, which landed on MAIN.BTM above
  }
}

// The number, counted as the fake counts its operations, of the first or the
// last operation of a good run whose log entry starts with `prefix`.
std::size_t operationNumber(std::string_view prefix, bool last) {
  PlacedTexts good;
  EXPECT_EQ(good.write(), "");
  std::size_t number = 0, found = 0;
  for (const std::string& entry : good.fake.files.log) {
    if (entry.starts_with("close ") || entry.starts_with("abandon ")) continue;
    ++number;
    if (entry.starts_with(prefix) && (last || found == 0)) found = number;
  }
  return found;
}

TEST(WriteBatchMenu, ADescriptionChangedUnderTheRunKeepsTheOldProgram) {
  struct Case {
    std::string_view name;
    std::string description;  // what the description holds once the program is created
    std::size_t failAt;       // 0, or the operation that fails with a device error
    std::string_view report;
  };
  const std::string same(PlacedTexts::kDescription);
  const Case cases[] = {
      {"written in place, same size", "  Pro\0grams  |black|edit \0\0letter.txt"s, 0,
       "Permission denied in line 0 of module TOLVA    at address 2630:0388"},
      {"grown", same + "\r\n", 0, "Permission denied in line 0 of module TOLVA    at address 2630:0388"},
      {"cut short before a copied text ends", same.substr(0, 30), 0,
       "Permission denied in line 0 of module TOLVA    at address 2630:0152"},
      {"a refused read by place", same, operationNumber("readat ", false),
       "Device I/O error in line 0 of module TOLVA    at address 2630:0152"},
      {"a refused version", same, operationNumber("version ", true),
       "Device I/O error in line 0 of module TOLVA    at address 2630:0388"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlacedTexts placed;
    placed.fake.files.beforeCreate = [&](const std::string&) {
      placed.fake.files.files["menu.mnu"] = c.description;
      placed.fake.files.failAt = c.failAt;
    };
    EXPECT_EQ(placed.write(), "\n" + std::string(c.report) + "\n");
    EXPECT_EQ(placed.fake.files.files["MAIN.BTM"], "the old program");
    EXPECT_EQ(placed.fake.files.files.size(), 2u);
    EXPECT_EQ(placed.fake.files.openCount(), 1);  // only the description
  }
}

// Failures of the output file, each with its report line; the old file of
// that name is left as it was.
TEST(WriteBatchMenu, FailuresReportAndKeepTheOldFile) {
  struct Case {
    std::string_view name;
    std::size_t failAt;  // operation counted from 1: the create, 18 writes, the commit
    FailureCode failWith;
    std::size_t diskCapacity;
    std::string_view report;
  };
  const std::size_t any = static_cast<std::size_t>(-1);
  const Case cases[] = {
      {"disk full while writing", 0, FailureCode::kNone, 100,
       "Disk full in line 0 of module TOLVA    at address 2630:00DA"},
      {"disk full at the close", 20, FailureCode::kDiskFull, any,
       "Disk full in line 0 of module TOLVA    at address 2630:03AE"},
      {"refused create", 1, FailureCode::kPathFileAccessError, any,
       "Path/File access error in line 0 of module TOLVA    at address 2630:0040"},
      {"device error on a write", 7, FailureCode::kDeviceIoError, any,
       "Device I/O error in line 0 of module TOLVA    at address 2630:00DA"},
      {"create not found", 1, FailureCode::kFileNotFound, any,
       "Bad file name or number in line 0 of module TOLVA    at address 2630:00DA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform fake;
    fake.files.files["MAIN.BTM"] = "the old program";
    fake.files.failAt = c.failAt;
    fake.files.failWith = c.failWith;
    fake.files.diskCapacity = c.diskCapacity;
    EXPECT_EQ(write(fake, testing::workedExampleDescription()), kExitFailure);
    EXPECT_EQ(fake.console.output, "\n" + std::string(c.report) + "\n");
    EXPECT_EQ(fake.files.files.size(), 1u);
    EXPECT_EQ(fake.files.files["MAIN.BTM"], "the old program");
    EXPECT_EQ(fake.files.openCount(), 0);
  }
}

TEST(WriteBatchMenu, ReplacesAnExistingFileFoundWithoutRegardToCase) {
  FakePlatform fake;
  fake.files.files["MAIN.BTM"] = std::string(10'000, 'x');
  EXPECT_EQ(write(fake, testing::workedExampleDescription()), -1);
  EXPECT_EQ(fake.files.files.size(), 1u);
  EXPECT_EQ(fake.files.files["MAIN.BTM"], testing::workedExampleProgram());
}

TEST(WriteBatchMenu, RefusesToReplaceTheOpenDescription) {
  FakePlatform fake;
  fake.files.files["x.btm"] = "the description";
  RunContext run(fake.platform());
  run.state.descriptionPath = "x.btm";
  openDescription(run, Site::kLoadOpen);
  ASSERT_NE(run.description, nullptr);
  run.state.outputPath = "x.btm";
  const LoadedDescription loaded = testing::workedExampleDescription();
  EXPECT_THROW(writeBatchMenu(run, loaded, computeLayout(2, 15, 8)), RunEnded);
  EXPECT_EQ(fake.console.output,
            "\nFile already open in line 0 of module TOLVA    at address 2630:0040\n");
  EXPECT_EQ(fake.files.files["x.btm"], "the description");
}

}  // namespace
}  // namespace tolva
