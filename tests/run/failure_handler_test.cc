/*
 * Checks how a run ends once something fails: which failure is absorbed, what the others print,
 * and when a key is waited for. The tests build a RunContext on a FakePlatform and let the handler
 * write to its fake console, whose output and key waits they then compare. A run that ends does so
 * by throwing RunEnded, which raise turns into a plain exit status. Console settings such as the
 * terminal flags or a failing write are made before the failure is raised. The last test goes
 * through the tables of texts and locations without a run.
 */
#include "run/failure_handler.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/fake_platform.h"

namespace tolva {
namespace {

using testing::FakePlatform;

// Raises code and returns the exit status the run ended with, or -1 when
// raiseFailure returned.
int raise(RunContext& run, FailureCode code, Site site) {
  // Only RunEnded is caught, so any other exception escapes and fails the test.
  try {
    raiseFailure(run, code, site);
    return -1;
  } catch (const RunEnded& ended) {
    return ended.status;
  }
}

TEST(FailureHandler, FileNotFoundIsAbsorbed) {
  FakePlatform fake;
  RunContext run(fake.platform());
  // Set beforehand, so that finding it false afterwards shows the handler cleared it.
  run.state.fileFound = true;
  EXPECT_EQ(raise(run, FailureCode::kFileNotFound, Site::kExistenceTest), -1);
  EXPECT_FALSE(run.state.fileFound);
  EXPECT_FALSE(run.handling);
  EXPECT_EQ(fake.console.output, "");
  // Absorbing it again works the same: the handler is back to running.
  EXPECT_EQ(raise(run, FailureCode::kFileNotFound, Site::kExistenceTest), -1);
}

TEST(FailureHandler, RejectionsPrintTheirMessageAndStop) {
  struct Case {
    FailureCode code;
    std::string_view message;
  };
  // All are raised at kLoadRead, so the STOP line below has the same address for each and only the
  // message differs.
  const Case cases[] = {
      {FailureCode::kTooManyEntries, "Menu has too many entries."},
      {FailureCode::kKeyTooLong, "Key field has too many characters."},
      {FailureCode::kWrongLineCount, "Incorrect number of lines for proper format"},
      {FailureCode::kSameKey, "Same key used for two actions."},
      {FailureCode::kUsage, "usage: tolva [description-file]"},
      {FailureCode::kBadBorderStyle, "Border style must be in the range 1-4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // New for each case, since a raise that ends the run leaves its text on the console and its
    // state in the context.
    FakePlatform fake;
    RunContext run(fake.platform());
    EXPECT_EQ(raise(run, c.code, Site::kLoadRead), kExitFailure);
    EXPECT_EQ(fake.console.output, "\n" + std::string(c.message) +
                                       "\n\n\nSTOP in line 0 of module TOLVA    at address 1F4A:00A2\n");
    EXPECT_EQ(fake.console.keyWaits, 0);
  }
}

TEST(FailureHandler, OtherCodesGetTheStandardReport) {
  struct Case {
    FailureCode code;
    Site site;
    std::string_view line;
  };
  // kPathNotFound comes from the very site where kFileNotFound is absorbed: it is the code, not
  // the site, that lets a run go on. 200 is no named code and gets the text for unknown ones.
  const Case cases[] = {
      {FailureCode::kSubscriptOutOfRange, Site::kCreateEntries,
       "Subscript out of range in line 0 of module TOLVA    at address 22C1:0168"},
      {FailureCode::kPathNotFound, Site::kExistenceTest,
       "Path not found in line 0 of module TOLVA    at address 1F4A:0274"},
      {FailureCode::kDiskFull, Site::kWriteOutput,
       "Disk full in line 0 of module TOLVA    at address 2630:00DA"},
      {FailureCode::kOutOfMemory, Site::kOutOfMemory,
       "Out of memory in line 0 of module TOLVA    at address 1F4A:0312"},
      {static_cast<FailureCode>(200), Site::kPromptRead,
       "Unprintable error in line 0 of module TOLVA    at address 1F4A:01E8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    FakePlatform fake;
    RunContext run(fake.platform());
    EXPECT_EQ(raise(run, c.code, c.site), kExitFailure);
    EXPECT_EQ(fake.console.output, "\n" + std::string(c.line) + "\n");
  }
}

// The report made ahead for a run out of memory is the one the handler makes.
TEST(FailureHandler, OutOfMemoryEndsWithTheStandardReportAndTheKeyWait) {
  // The report is a constant, so this line fails if the text or the location it was made from is
  // changed without it.
  EXPECT_EQ(kOutOfMemoryReport, "\n" + reportLine(failureText(FailureCode::kOutOfMemory), Site::kOutOfMemory) + "\n");
  FakePlatform fake;
  fake.console.inputTerminal = fake.console.outputTerminal = true;
  RunContext run(fake.platform());
  // Returns the status rather than throwing RunEnded, unlike raiseFailure and endWithBreak, so it
  // is called without raise.
  EXPECT_EQ(endOutOfMemory(run), kExitFailure);
  EXPECT_EQ(fake.console.output, std::string(kOutOfMemoryReport) + "\nHit any key to return to system\n");
  EXPECT_EQ(fake.console.keyWaits, 1);
}

TEST(FailureHandler, KeyWaitOnlyWhenBothEndsAreTheConsole) {
  struct Case {
    bool in, out;
    int waits;
  };
  // One end alone is not enough: with input or output redirected the run ends without waiting and
  // without printing the prompt.
  for (const Case c : {Case{true, true, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
    FakePlatform fake;
    fake.console.inputTerminal = c.in;
    fake.console.outputTerminal = c.out;
    RunContext run(fake.platform());
    EXPECT_EQ(raise(run, FailureCode::kTooManyEntries, Site::kLoadRead), kExitFailure);
    EXPECT_EQ(fake.console.keyWaits, c.waits);
    EXPECT_EQ(fake.console.pauses, c.waits);
    const bool waited = fake.console.output.ends_with("\n\nHit any key to return to system\n");
    EXPECT_EQ(waited, c.waits == 1) << fake.console.output;
  }
}

TEST(FailureHandler, AFailureWhileHandlingGetsTheReportAtOnce) {
  FakePlatform fake;
  // The message line of the rejection cannot be written.
  fake.console.failingWrite = 3;
  RunContext run(fake.platform());
  // The report is about the new failure, a device error with an address of its own, and no longer
  // about the key used twice. One of the two line ends in front is from before the failed write,
  // the other opens the report.
  EXPECT_EQ(raise(run, FailureCode::kSameKey, Site::kLoadRead), kExitFailure);
  EXPECT_EQ(fake.console.output,
            "\n\nDevice I/O error in line 0 of module TOLVA    at address 1F4A:0136\n");
}

TEST(FailureHandler, AConsoleThatKeepsFailingStillEndsTheRun) {
  FakePlatform fake;
  // Every write fails from the first one on, the report's too. The handler must not go on raising
  // a failure for each, but end with the status and nothing printed.
  fake.console.failingWrite = 1;
  fake.console.keepFailing = true;
  RunContext run(fake.platform());
  EXPECT_EQ(raise(run, FailureCode::kDiskFull, Site::kWriteOutput), kExitFailure);
  EXPECT_EQ(fake.console.output, "");
}

TEST(FailureHandler, BreakPrintsAtTheCursorAndWaits) {
  FakePlatform fake;
  fake.console.inputTerminal = fake.console.outputTerminal = true;
  RunContext run(fake.platform());
  try {
    endWithBreak(run);
  } catch (const RunEnded& ended) {
    EXPECT_EQ(ended.status, kExitBreak);
  }
  // Begins without the line end that opens the other reports, so the text stands right where the
  // cursor was.
  EXPECT_EQ(fake.console.output, "*Break*\nHit any key to return to system\n");
  EXPECT_EQ(fake.console.keyWaits, 1);
}

TEST(FailureTexts, EveryCodeHasOneTextAndEverySiteItsOwnLocation) {
  // Takes in the numbers that have no named code as well: each must have some text, and a
  // rejection message exactly when isRejection says so.
  for (int number = 1; number <= 255; ++number) {
    const auto code = static_cast<FailureCode>(number);
    EXPECT_FALSE(failureText(code).empty());
    EXPECT_EQ(rejectionMessage(code).empty(), !isRejection(code)) << number;
  }
  EXPECT_EQ(failureText(FailureCode::kPathFileAccessError), "Path/File access error");
  EXPECT_EQ(failureText(static_cast<FailureCode>(1)), "Unprintable error");
  std::set<std::string_view> seen;
  // Relies on the sites being numbered from 0 without gaps and on kOutOfMemory being the last: a
  // site added after it would not be checked.
  for (int site = 0; site <= static_cast<int>(Site::kOutOfMemory); ++site) {
    const std::string_view location = codeLocation(static_cast<Site>(site));
    // insert gives false for a location already seen, so two sites that share one are caught here.
    EXPECT_TRUE(seen.insert(location).second) << location;
    // Asserted before single characters are read, as the indexes below go up to 8. The form is
    // four hexadecimal digits in capitals, a colon and four more, such as 1F4A:00A2.
    ASSERT_EQ(location.size(), 9u);
    EXPECT_EQ(location[4], ':');
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 7, 8}) {
      EXPECT_NE(std::string_view("0123456789ABCDEF").find(location[i]), std::string_view::npos);
    }
  }
}

}  // namespace
}  // namespace tolva
