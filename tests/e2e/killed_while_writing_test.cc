// A run killed while it writes the batch program leaves the old program
// byte for byte as it was: at most the temporary file beside it remains,
// and the next run replaces that and leaves none.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/e2e/e2e_support.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace tolva::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kOldBatch = ":menulabel\r\n   rem the menu of yesterday\r\n";
constexpr std::string_view kTemporaryName = ".tolva-big.btm.tmp";

// A valid description whose title is so long that writing its title line and
// its rule takes a while.
void writeBigDescription(const std::filesystem::path& path, std::size_t titleBytes) {
  std::ofstream out(path, std::ios::binary);
  out << "white\r\nblack\r\nyellow\r\nblue\r\nbright white\r\nblue\r\n2\r\n";
  const std::string chunk(1 << 20, 'T');
  for (std::size_t done = 0; done < titleBytes; done += chunk.size()) {
    out.write(chunk.data(), static_cast<std::streamsize>(std::min(chunk.size(), titleBytes - done)));
  }
  out << "\r\nLeave\r\nquit\r\nQ\r\n";
}

pid_t startTolva(const std::filesystem::path& dir, const std::string& name) {
  const std::string program = tolvaBinary();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    // Nothing to read, and nothing to show.
    std::freopen("/dev/null", "r", stdin);
    std::freopen("/dev/null", "w", stdout);
    ::execl(program.c_str(), program.c_str(), name.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

// Waits until the temporary file holds at least bytes bytes; false when the
// run ended first.
bool waitForTemporary(const TempDir& dir, pid_t pid, std::uintmax_t bytes) {
  const std::filesystem::path temporary = dir.path() / kTemporaryName;
  for (int tries = 0; tries < 6000; ++tries) {
    std::error_code error;
    const auto size = std::filesystem::file_size(temporary, error);
    if (!error && size >= bytes) return true;
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

class KilledWhileWriting : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    writeBigDescription(dir_->path() / "big.mnu", kTitleBytes);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    std::filesystem::remove(dir_->path() / kTemporaryName);
    dir_->write("big.btm", kOldBatch);
  }

  static constexpr std::size_t kTitleBytes = 300u << 20;
  static TempDir* dir_;
};

TempDir* KilledWhileWriting::dir_ = nullptr;

TEST_F(KilledWhileWriting, OldBatchProgramSurvivesEveryKill) {
  struct Moment {
    int signal;
    std::uintmax_t written;  // bytes in the temporary file before the kill
  };
  const Moment moments[] = {
      {SIGTERM, 0}, {SIGTERM, 64u << 20}, {SIGKILL, 1}, {SIGKILL, 200u << 20}, {SIGHUP, 400u << 20},
  };
  for (const Moment& moment : moments) {
    SCOPED_TRACE(std::to_string(moment.signal) + " after " + std::to_string(moment.written));
    const pid_t pid = startTolva(dir_->path(), "big");
    const bool writing = waitForTemporary(*dir_, pid, moment.written);
    ::kill(pid, moment.signal);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    ASSERT_TRUE(writing) << "the run ended before it was killed";
    EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == moment.signal);
    EXPECT_EQ(dir_->read("big.btm"), kOldBatch);
    // Nothing but the description, the old program and the temporary file.
    const std::string listing = dir_->listing();
    EXPECT_TRUE(listing == "big.btm\nbig.mnu\n" ||
                listing == std::string(kTemporaryName) + "\nbig.btm\nbig.mnu\n")
        << listing;
  }
}

TEST_F(KilledWhileWriting, NextRunReplacesTheLeftTemporaryFile) {
  const pid_t pid = startTolva(dir_->path(), "big");
  ASSERT_TRUE(waitForTemporary(*dir_, pid, 1u << 20));
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ASSERT_TRUE(dir_->exists(kTemporaryName));

  // The next run of the same name succeeds and leaves no temporary file.
  TempDir next;
  std::filesystem::copy_file(dir_->path() / kTemporaryName, next.path() / kTemporaryName);
  next.write("big.mnu", kTwoChoiceMenu);
  next.write("big.btm", kOldBatch);
  const Finished run = runPiped(next.path(), {"big"});
  EXPECT_EQ(run.exitStatus, 0) << run.out;
  EXPECT_EQ(next.listing(), "big.btm\nbig.mnu\n");
  EXPECT_EQ(next.read("big.btm").substr(0, 12), ":menulabel\r\n");
  EXPECT_EQ(next.read("big.btm").size(), 493u);
}

}  // namespace
}  // namespace tolva::testing
