#include "generator/batch_writer.h"

#include <gtest/gtest.h>

#include "run/failure_handler.h"
#include "tests/generator/worked_example.h"
#include "tests/support/fake_platform.h"

namespace tolva {
namespace {

using testing::FakePlatform;

// Writes loaded to outputPath on the fake disk; the exit status the run
// ended with, or -1 when the writer returned.
int write(FakePlatform& fake, const LoadedDescription& loaded, std::string_view outputPath = "main.btm") {
  RunContext run(fake.platform());
  run.state.outputPath = outputPath;
  const MenuLayout layout = computeLayout(loaded.entryCount(), loaded.menuWidth,
                                          static_cast<std::int64_t>(loaded.header.title.size()));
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
  const std::string colours = "yellow on " + loaded.header.textBg + " ";
  // (80 - 100000) / 2 = -49960, for the rule, the title and the choices.
  const std::string want =
      ":menulabel\r\n"
      "   cls white on black\r\n"
      "   drawbox 8 -49962  15  50041 2 bright white on blue fill " + loaded.header.textBg + "\r\n"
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
