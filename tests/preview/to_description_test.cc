// tolva-preview --to-description run in-process on a memory disk: what it
// writes, and what it refuses to write over.
#include "preview/recovery/to_description.h"

#include <gtest/gtest.h>

#include <new>
#include <sstream>

#include "preview/modes/out_of_memory.h"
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

TEST(ToDescription, RunningOutOfMemoryIsReportedAndLeavesTheOldDescription) {
  testing::MemoryHost host;
  host.write("old.btm", testing::workedExampleProgram());
  host.write("back.mnu", "the description of yesterday");
  MemoryRunsOutWhileWriting files(host.hostFiles);
  std::ostringstream out;
  std::ostringstream err;
  const PreviewPlatform platform{out, err, false, TerminalColours::k16, files, host.disk};
  const int status = stoppingWhenOutOfMemory(
      err, [&] { return runPreview(platform, {"--to-description", "back.mnu", "old.btm"}); });
  EXPECT_EQ(status, kPreviewFailed);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), kOutOfMemory);
  EXPECT_EQ(host.read("back.mnu"), "the description of yesterday");
  EXPECT_EQ(host.listing(), "back.mnu\nold.btm\n");
}

}  // namespace
}  // namespace tolva::preview
