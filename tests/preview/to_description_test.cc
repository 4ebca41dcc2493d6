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

// The memory disk's host files, but every file written runs out of memory
// at its first write.
class MemoryRunsOutWhileWriting final : public HostFiles {
 public:
  explicit MemoryRunsOutWhileWriting(HostFiles& files) : files_(files) {}

  HostFileRead readStart(const std::string& path, std::size_t limit) override { return files_.readStart(path, limit); }
  Opened<InputFile> openForReading(const std::string& path) override { return files_.openForReading(path); }
  FailureCode writeWhole(const std::string&, std::string_view) override { throw std::bad_alloc(); }
  Opened<OutputFile> createForWriting(const std::string& path) override {
    Opened<OutputFile> opened = files_.createForWriting(path);
    if (opened.file) opened.file = std::make_unique<Exhausted>(std::move(opened.file));
    return opened;
  }
  std::optional<FileIdentity> identify(const std::string& path) override { return files_.identify(path); }
  HostEntry locate(const std::string& path) override { return files_.locate(path); }
  HostEntry findEntry(const std::string& folder, std::string_view name) override {
    return files_.findEntry(folder, name);
  }

 private:
  class Exhausted final : public OutputFile {
   public:
    explicit Exhausted(std::unique_ptr<OutputFile> file) : file_(std::move(file)) {}
    FailureCode write(std::string_view) override { throw std::bad_alloc(); }
    FailureCode commit() override { return file_->commit(); }

   private:
    std::unique_ptr<OutputFile> file_;
  };

  HostFiles& files_;
};

// A description there already is never lost to one read back from the
// program (an edited copy, or the two names given the wrong way round):
// it is replaced only with --force, and one that holds the same bytes is
// no change.
TEST(ToDescription, ReplacesAnotherDescriptionOnlyWhenAsked) {
  const std::string recovered(testing::kTwoChoiceMenu);
  const std::string edited = "an edited copy, with a new title";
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
    if (c.before) host.write("back.mnu", *c.before);
    std::vector<std::string> args = {"--to-description", "back.mnu", "old.btm"};
    if (c.force) args.emplace_back("--force");
    const testing::PreviewRun run = host.run(args);
    EXPECT_EQ(run.exitStatus, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(host.read("back.mnu"), c.after);
    EXPECT_EQ(host.listing(), "back.mnu\nold.btm\n");
  }
}

TEST(ToDescription, RunningOutOfMemoryIsReportedAndLeavesTheOldDescription) {
  testing::MemoryHost host;
  host.write("old.btm", testing::workedExampleProgram());
  host.write("back.mnu", "the description of yesterday");
  MemoryRunsOutWhileWriting files(host.hostFiles);
  std::ostringstream out;
  std::ostringstream err;
  const PreviewPlatform platform{out, err, false, TerminalColours::k16, files, host.disk};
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
