// The built tolva-preview under a limit of its address space: what it
// must do in bounded memory, it does there.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "tests/preview/preview_support.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace tolva::preview {
namespace {

// A program far larger than the memory the run may have: its texts are
// carried by position, so the run needs no more for it than for a small
// one. (Under the sanitizers the address space is theirs to reserve.)
TEST(ToDescription, BringsBackAProgramLargerThanItsMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#endif
  testing::TempDir dir;
  const std::string description = testing::description("2", std::string(40 << 20, 'T'), {{"Go", "go.exe", "g"}});
  dir.write("big.mnu", description);
  ASSERT_EQ(testing::runPipedProgram(TOLVA_BINARY, dir.path(), {"big"}).exitStatus, 0);
  const auto limitMemory = [] {
    constexpr rlim_t kLimit = 32 << 20;  // address space, the program's code and libraries included
    const rlimit limit{kLimit, kLimit};
    ::setrlimit(RLIMIT_AS, &limit);
  };
  const testing::Finished run =
      testing::runPipedProgram(TOLVA_PREVIEW_BINARY, dir.path(), {"--to-description", "back.mnu", "big.btm"}, "",
                               limitMemory);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(dir.read("back.mnu"), description);
}

}  // namespace
}  // namespace tolva::preview
