// The built tolva-preview's streams: what it cannot write to standard
// output (a full disk, a closed stream) fails the run with a message on
// standard error, in every mode that writes there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/e2e/e2e_support.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace tolva::testing {
namespace {

TEST(PreviewStreams, OutputThatCannotBeWrittenFailsTheRun) {
  TempDir dir;
  dir.write("main.mnu", kTwoChoiceMenu);
  const std::function<void()> full = [] {
    const int fd = ::open("/dev/full", O_WRONLY);
    ::dup2(fd, 1);
  };
  const std::function<void()> closed = [] { ::close(1); };
  const std::vector<std::vector<std::string>> modes = {
      {"main", "--text"}, {"main", "--keys"}, {"main", "--key", "E"}, {"--tree", "main"}, {"--help"}};
  for (const auto& args : modes) {
    for (const auto* setup : {&full, &closed}) {
      SCOPED_TRACE(args.front() + " " + args.back() + (setup == &full ? " on /dev/full" : " closed"));
      const Finished run = runPipedProgram(TOLVA_PREVIEW_BINARY, dir.path(), args, "", *setup);
      EXPECT_EQ(run.exitStatus, 1);
      EXPECT_EQ(run.err, "tolva-preview: cannot write to standard output: what it shows is lost\n");
    }
  }
}

}  // namespace
}  // namespace tolva::testing
