/*
 * Runs the whole program sequence against a fake console and a fake disk. A test puts files on the
 * disk and queues typed lines first, then passes a command tail to FakePlatform::run. It judges
 * the run by its exit status, the exact console text and the log of opens. Queued lines are used
 * up by the prompt, so a run that should end there needs a line that ends it.
 */
#include "driver/run_tolva.h"

#include <gtest/gtest.h>

#include "driver/help_request.h"
#include "platform/ascii_text.h"
#include "run/run_context.h"
#include "tests/support/fake_platform.h"
#include "tests/support/report_text.h"

namespace tolva {
namespace {

using testing::FakePlatform;
using testing::banner;
using testing::kBannerText;

// No line end follows the prompt, so the echoed answer stands on the same line in the expected
// output.
constexpr std::string_view kPromptText = "Input file-name[.mnu] or NUL to exit: ";

// A description the reader accepts: the header and one choice.
constexpr std::string_view kOneChoiceMenu =
    "white\r\nblack\r\nwhite\r\nblue\r\nyellow\r\nblue\r\n2\r\nMenu\r\nQuit\r\nquit\r\nq\r\n";

// Each spelling comes down to nul.mnu before it is compared, so case, leading blanks and a typed
// extension make no difference.
TEST(MainSequence, ExitNameInAnyCaseEndsAtOnce) {
  for (const std::string_view tail : {"nul", "NUL", "Nul", "nul.mnu", "NUL.MNU", "  nul"}) {
    SCOPED_TRACE(tail);
    FakePlatform fake;
    EXPECT_EQ(fake.run(tail), kExitNormal);
    EXPECT_EQ(fake.console.output, kBannerText);
    // The existence test runs for the exit name too.
    EXPECT_EQ(fake.files.log, std::vector<std::string>{"open nul.mnu"});
  }
}

TEST(MainSequence, HelpAndVersionAnswerAloneAndTouchNoFile) {
  struct Case {
    std::string_view tail;
    std::string_view want;
  };
  // Blanks around the word are ignored, as "  --help " shows, but the word itself must match
  // exactly.
  const Case cases[] = {
      {"/?", kHelpText}, {"-?", kHelpText}, {"-h", kHelpText}, {"--help", kHelpText}, {"  --help ", kHelpText},
      {"--version", "Tolva Version 1.0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    FakePlatform fake;
    EXPECT_EQ(fake.run(c.tail), kExitNormal);
    EXPECT_EQ(fake.console.output, c.want);
    // The answer comes before the colours are set and before the existence test, so neither leaves
    // a trace.
    EXPECT_EQ(fake.console.colourSets, 0);
    EXPECT_TRUE(fake.files.log.empty());
  }
  // The table compares the output with kHelpText itself and would follow a change to it; these two
  // lines pin its beginning and end.
  EXPECT_TRUE(kHelpText.starts_with("usage: tolva [description-file]\n"));
  EXPECT_TRUE(kHelpText.ends_with("1 the description was rejected or the run failed; 130 Ctrl-C at the prompt.\n"));
}

TEST(MainSequence, WordsNearHelpAreNames) {
  for (const std::string_view tail : {"-H", "--HELP", "help", "-help", "/h", "-v", "--Help"}) {
    SCOPED_TRACE(tail);
    FakePlatform fake;
    // No such file exists, so the run goes on to the prompt. Without this line it would meet the
    // end of input there and fail.
    fake.console.typeLine("nul");
    EXPECT_EQ(fake.run(tail), kExitNormal);
    ASSERT_FALSE(fake.files.log.empty());
    // Only the first open belongs to the tail, since the typed nul is tested for existence as
    // well. For --Help the entry is "open --help.mnu".
    EXPECT_EQ(fake.files.log.front(), "open " + lowerCased(tail) + ".mnu");
  }
}

TEST(MainSequence, FoundDescriptionIsNotPrompted) {
  FakePlatform fake;
  fake.files.files["main.mnu"] = std::string(kOneChoiceMenu);
  EXPECT_EQ(fake.console.colourSets, 0);
  EXPECT_EQ(fake.run("main"), kExitNormal);
  EXPECT_EQ(fake.console.colourSets, 1);
  EXPECT_EQ(fake.console.output, kBannerText);
  EXPECT_EQ(fake.files.log.front(), "open main.mnu");
  EXPECT_EQ(fake.files.openCount(), 0);
}

// Texts copied from the description while the program is written give the
// very bytes that held texts give, whatever the line rules made of them.
TEST(MainSequence, TextsCopiedFromTheDescriptionGiveTheSameProgram) {
  using namespace std::string_literals;
  const std::string descriptions[] = {
      std::string(kOneChoiceMenu),
      // NULs inside and around texts, blanks around them, a lone CR, a stray
      // line feed and the CR after it, a last line without its end.
      "  wh\0ite \r\n\0black\r  yel low \r\nblue\r\nyellow\r\nb\n\rlue\r\n 2 \r\n"
      "\0 Ti\0\0tle \0 \r\nQuit\r\n  run \0 it  \r\nq"s,
      // Texts longer than a read and than what is held.
      "white\r\nblack\r\nwhite\r\n" + std::string(200'000, 'b') + "\r\nyellow\r\nblue\r\n1\r\n" +
          std::string(100'000, 'T') + "\0 \0"s + "\r\nShown\r\n" + std::string(70'000, 'c') + "\r\nk\r\n"
          "Other\r\nshort\r\nj\r\n",
  };
  for (const std::string& description : descriptions) {
    SCOPED_TRACE(description.substr(0, 40));
    // The run with the default limit sets the bytes that the four runs below must match.
    FakePlatform held;
    held.files.files["menu.mnu"] = description;
    ASSERT_EQ(held.run("menu"), kExitNormal) << held.console.output;
    // With 0 no text that has any bytes fits the limit. With 3 a text such as q fits and Menu does
    // not, so one program mixes both ways.
    for (const std::size_t longestHeld : {std::size_t{0}, std::size_t{3}}) {
      // Small reads make texts and line ends straddle two reads: with 5 bytes the first read of
      // the plain menu ends after "white", and its CR LF comes with the next.
      for (const std::size_t chunk : {std::size_t{64 * 1024}, std::size_t{5}}) {
        SCOPED_TRACE(::testing::Message() << "held up to " << longestHeld << ", reads of " << chunk);
        FakePlatform copied;
        copied.files.files["menu.mnu"] = description;
        copied.files.readChunk = chunk;
        EXPECT_EQ(copied.run("menu", longestHeld), kExitNormal) << copied.console.output;
        EXPECT_EQ(copied.files.files["menu.btm"], held.files.files["menu.btm"]);
        EXPECT_EQ(copied.files.openCount(), 0);
      }
    }
  }
}

TEST(MainSequence, PromptsUntilAFileIsFound) {
  FakePlatform fake;
  // Stored with a slash but opened below as menus\work.mnu, so the fake disk has to take both
  // separators.
  fake.files.files["menus/work.mnu"] = std::string(kOneChoiceMenu);
  fake.files.directories.insert("menus");
  fake.console.typeLine("nothing");
  // A refused line asks again without touching the disk: the log goes straight from nothing.mnu to
  // .mnu, which is what the empty line after it asks for.
  fake.console.typeLine("a,b");
  fake.console.typeLine("");
  fake.console.typeLine("  \"menus\\WORK\"  ");
  fake.run("missing");
  const std::string prompt(kPromptText);
  // Only the text up to the accepted name is compared; the run's later output and its status are
  // left open here.
  EXPECT_TRUE(fake.console.output.starts_with(
      banner(prompt + "nothing\n" + prompt + "a,b\nRedo from start\n" + prompt + "\n" + prompt +
             "  \"menus\\WORK\"  \n")))
      << fake.console.output;
  EXPECT_EQ(fake.files.log[0], "open missing.mnu");
  EXPECT_EQ(fake.files.log[1], "open nothing.mnu");
  EXPECT_EQ(fake.files.log[2], "open .mnu");
  EXPECT_EQ(fake.files.log[3], "open menus\\work.mnu");
}

TEST(MainSequence, NulAtThePromptEndsTheRun) {
  FakePlatform fake;
  fake.console.typeLine("nul");
  EXPECT_EQ(fake.run(""), kExitNormal);
  EXPECT_EQ(fake.console.output, banner(std::string(kPromptText) + "nul\n"));
}

TEST(MainSequence, EndOfInputAtThePrompt) {
  FakePlatform fake;
  // With nothing queued, the first read at the prompt is already past the end, which is a failure
  // and not a normal exit.
  EXPECT_EQ(fake.run(""), kExitFailure);
  EXPECT_EQ(fake.console.output,
            banner(std::string(kPromptText) +
                   "\nInput past end of file in line 0 of module TOLVA    at address 1F4A:01E8\n"));
}

TEST(MainSequence, BreakAtThePrompt) {
  FakePlatform fake;
  fake.console.typeBreak();
  EXPECT_EQ(fake.run(""), kExitBreak);
  EXPECT_EQ(fake.console.output, banner(std::string(kPromptText) + "*Break*"));
  // The one file access comes before the prompt; the break adds none.
  EXPECT_TRUE(fake.files.log.size() == 1);
}

TEST(MainSequence, UnexpectedFailuresOfTheExistenceTestEndTheRun) {
  struct Case {
    std::string_view tail;
    std::string_view text;
  };
  // Only a file that is not found leads to the prompt. These names fail in other ways and must end
  // the run: nodir is a missing directory, and abcdefghi has nine letters where a DOS name allows
  // eight.
  const Case cases[] = {
      {"nodir\\main", "Path not found"},
      {"menu?", "Bad file name"},
      {"abcdefghi", "Bad file name"},
      {"q:menu", "Device unavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    FakePlatform fake;
    EXPECT_EQ(fake.run(c.tail), kExitFailure);
    EXPECT_EQ(fake.console.output,
              banner("\n" + testing::reportText(c.text, "1F4A:0274") + "\n"));
  }
}

TEST(MainSequence, ConsoleFailureOnTheBannerIsReported) {
  FakePlatform fake;
  // Only the first write fails, so the banner is missing but the report that follows gets through.
  // The exit name does not turn the failure into a normal end.
  fake.console.failingWrite = 1;
  EXPECT_EQ(fake.run("nul"), kExitFailure);
  EXPECT_EQ(fake.console.output,
            "\nDevice I/O error in line 0 of module TOLVA    at address 1F4A:0136\n");
}

}  // namespace
}  // namespace tolva
