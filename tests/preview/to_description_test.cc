// tolva-preview --to-description run in-process on a memory disk: what it
// writes, and what it refuses to write over.
#include "preview/recovery/to_description.h"

#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <sstream>

#include "preview/modes/out_of_memory.h"
#include "tests/e2e/e2e_support.h"
#include "tests/generator/worked_example.h"
#include "tests/preview/preview_support.h"

namespace tolva::preview {
namespace {

using testing::dosText;

// The memory disk's host files, but every file written runs out of memory
// at its first write.
class MemoryRunsOutWhileWriting final : public HostFiles {
 public:
  explicit MemoryRunsOutWhileWriting(HostFiles& files) : files_(files) {}

  HostFileRead readStart(const std::string& path, std::size_t limit) override { return files_.readStart(path, limit); }
  Opened<InputFile> openForReading(const std::string& path) override { return files_.openForReading(path); }
  // Throws instead of returning a FailureCode, so the failure has to travel as an exception
  // through the code under test.
  FailureCode writeWhole(const std::string&, std::string_view) override { throw std::bad_alloc(); }
  Opened<OutputFile> createForWriting(const std::string& path) override {
    // The wrapped disk opens the file first, so memory runs out only once the file is open. A
    // failed open passes through unwrapped, since there is no file to put into an Exhausted.
    Opened<OutputFile> opened = files_.createForWriting(path);
    if (opened.file) opened.file = std::make_unique<Exhausted>(std::move(opened.file));
    return opened;
  }
  std::optional<FileIdentity> identify(const std::string& path) override { return files_.identify(path); }
  std::optional<FileVersion> versionOf(const std::string& path) override { return files_.versionOf(path); }
  HostEntry locate(const std::string& path) override { return files_.locate(path); }
  HostEntry findEntry(const std::string& folder, std::string_view name) override {
    return files_.findEntry(folder, name);
  }
  std::vector<std::string> folderNames(const std::string& folder) override { return files_.folderNames(folder); }

 private:
  class Exhausted final : public OutputFile {
   public:
    explicit Exhausted(std::unique_ptr<OutputFile> file) : file_(std::move(file)) {}
    FailureCode write(std::string_view) override { throw std::bad_alloc(); }
    // Passed on rather than refused: a caller that committed after the failed write would reach
    // the wrapped file, and the check of back.mnu at the end of the test could then show it.
    FailureCode commit() override { return file_->commit(); }

   private:
    // Owned here, so when the exception unwinds the writer and destroys the Exhausted, the wrapped
    // file is destroyed with it, uncommitted.
    std::unique_ptr<OutputFile> file_;
  };

  // Borrowed, not owned: the wrapped files must outlive this object.
  HostFiles& files_;
};

// A description there already is never lost to one read back from the
// program (an edited copy, or the two names given the wrong way round):
// it is replaced only with --force, and one that holds the same bytes is
// no change.
TEST(ToDescription, ReplacesAnotherDescriptionOnlyWhenAsked) {
  const std::string recovered(testing::kTwoChoiceMenu);
  const std::string edited = "an edited copy, with a new title";
  // Names both files as the arguments below give them, so a change to either name there has to be
  // made here too.
  const std::string refusal =
      "tolva-preview: back.mnu is there and holds another description than the one read from old.btm; give "
      "--force to replace it (nothing is written)\n";
  struct Case {
    std::optional<std::string> before;  // back.mnu before the run, if any
    bool force;
    int status;
    std::string err;
    std::string after;
  };
  // The comparison is of bytes: in the last row a single line end added to the recovered text
  // already makes it another description, which is refused without --force. The row before it
  // holds the very same bytes and succeeds with nothing said.
  const std::vector<Case> cases = {
      {std::nullopt, false, kPreviewShown, "", recovered},
      {edited, false, kPreviewFailed, refusal, edited},
      {edited, true, kPreviewShown, "", recovered},
      {recovered, false, kPreviewShown, "", recovered},
      {recovered + "\r\n", false, kPreviewFailed, refusal, recovered + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before.value_or("(none)") + (c.force ? " --force" : ""));
    testing::MemoryHost host;
    host.write("old.btm", testing::workedExampleProgram());
    // With no value the file is not made at all, which differs from an empty one: the run then has
    // nothing to replace and creates back.mnu.
    if (c.before) host.write("back.mnu", *c.before);
    std::vector<std::string> args = {"--to-description", "back.mnu", "old.btm"};
    if (c.force) args.emplace_back("--force");
    const testing::PreviewRun run = host.run(args);
    EXPECT_EQ(run.exitStatus, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(host.read("back.mnu"), c.after);
    // The same two names are expected in every case, so neither a refusal nor a replacement may
    // leave a further file behind.
    EXPECT_EQ(host.listing(), "back.mnu\nold.btm\n");
  }
}

// --draft reads any menu program as the preview does and carries over what
// a description can hold, warning of the rest where the program has it.
TEST(ToDescription, DraftsADescriptionFromAMenuWrittenByHand) {
  testing::MemoryHost host;
  host.write("hand.btm", dosText({"@echo off", ":top", "cls white on blue",
                                  "drawbox 5 20 14 60 1 bright white on blue fill blue",
                                  "scrput 6 30 bright yellow on blue  My Menu ", "scrput 8 24 white on blue 1. Write",
                                  "scrput 9 24 white on blue 2. Games", "scrput 10 24 white on blue Q. Quit",
                                  "inkey /k\"12qQx\" Choose: %%c", "iff \"%c\" == \"1\" then", "  cd \\wp", "  wp",
                                  "  goto top", "elseiff \"%c\" == \"2\" then", "  call games.btm",
                                  "elseiff \"%c\" == \"q\" then", "  quit", "elseiff \"%c\" == \"Q\" then",
                                  "  quit", "elseiff \"%c\" == \"xyzzy\" then", "  cheat", "endiff"}));
  const testing::PreviewRun run = host.run({"--to-description", "hand.mnu", "hand.btm", "--draft"});
  EXPECT_EQ(run.exitStatus, kPreviewShown);
  // Seven lines of colours and border style, then the title, then three lines for each choice:
  // text, command, key. The three commands under key 1 become one line joined by " ^ ", and their
  // jump back to :top becomes a jump to menulabel. The title's bright yellow is lost, as the third
  // and fourth lines hold one pair of colours for it and the choices alike, hence the third
  // warning.
  EXPECT_EQ(host.read("hand.mnu"),
            dosText({"white", "blue", "white", "blue", "bright white", "blue", "1", "My Menu", "1. Write",
                     "cd \\wp ^ wp ^ goto menulabel", "1", "2. Games", "call games.btm", "2", "Q. Quit", "quit", "q"}));
  EXPECT_EQ(run.err,
            "hand.btm:18: warning: no key press takes this test (a test before it takes them): it is left out "
            "[not-carried-over]\n"
            "hand.btm:20: warning: no key press takes this test (no key gives \"xyzzy\"): it is left out "
            "[not-carried-over]\n"
            "hand.btm: warning: the text \"My Menu\" is not all in white on blue, and a description shows the title "
            "and every text in one pair of colours [not-carried-over]\n"
            "hand.btm: note: a draft is not a byte-exact round trip: tolva writes a menu of its own layout from "
            "hand.mnu, not hand.btm; see it with tolva-preview hand.mnu\n");
}

// A program tolva wrote drafts back to its own description; one that never
// waits for a key has no menu to draft, and nothing is written.
TEST(ToDescription, DraftsTolvasOwnMenuBackAndRefusesAProgramWithNoMenu) {
  testing::MemoryHost host;
  host.write("old.btm", testing::workedExampleProgram());
  host.write("plain.btm", dosText({"echo hello", "dir"}));
  const testing::PreviewRun drafted = host.run({"--to-description", "back.mnu", "old.btm", "--draft"});
  EXPECT_EQ(drafted.exitStatus, kPreviewShown);
  // The draft has to match byte for byte, although a draft of a program written by hand promises
  // no such thing.
  EXPECT_EQ(host.read("back.mnu"), std::string(testing::kTwoChoiceMenu));
  const testing::PreviewRun refused = host.run({"--to-description", "plain.mnu", "plain.btm", "--draft"});
  EXPECT_EQ(refused.exitStatus, kPreviewFailed);
  EXPECT_EQ(refused.err,
            "tolva-preview: plain.btm: it reaches no key wait (INKEY), so there is no menu to draft (nothing is "
            "written)\n");
  // plain.mnu is not in the list: the refused run did not leave even an empty file under that
  // name.
  EXPECT_EQ(host.listing(), "back.mnu\nold.btm\nplain.btm\n");
}

// Runs with --force, so the run gets past the refusal to replace another description and reaches
// the write that fails. The old text must then survive, which it would not if back.mnu were
// emptied or changed before the new text was complete.
TEST(ToDescription, RunningOutOfMemoryIsReportedAndLeavesTheOldDescription) {
  testing::MemoryHost host;
  host.write("old.btm", testing::workedExampleProgram());
  host.write("back.mnu", "the description of yesterday");
  // Wraps the host's own files, so what the run does to the disk is what host.read and
  // host.listing see afterwards.
  MemoryRunsOutWhileWriting files(host.hostFiles);
  std::ostringstream out;
  std::ostringstream err;
  // Put together by hand because the run has to go through the failing files rather than the
  // host's own, with output streams the test can read.
  const PreviewPlatform platform{out, err, false, TerminalColours::k16, files, host.disk};
  // The bad_alloc leaves runPreview, and stoppingWhenOutOfMemory turns it into the message on err
  // and the exit status.
  const int status = stoppingWhenOutOfMemory(
      err, [&] { return runPreview(platform, {"--to-description", "back.mnu", "old.btm", "--force"}); });
  EXPECT_EQ(status, kPreviewFailed);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), kOutOfMemory);
  EXPECT_EQ(host.read("back.mnu"), "the description of yesterday");
  EXPECT_EQ(host.listing(), "back.mnu\nold.btm\n");
}

}  // namespace
}  // namespace tolva::preview
