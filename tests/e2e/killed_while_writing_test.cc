// A run killed while it writes the batch program leaves the old program
// byte for byte as it was, and nothing beside it: the program is written to
// an unnamed file. What a run killed outright on another file system can
// leave, a named temporary file, the next run removes once its run is gone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/e2e/e2e_support.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace tolva::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kOldBatch = ":menulabel\r\n   rem the menu of yesterday\r\n";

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

// The size of the unnamed file that run pid writes, or -1 while it has none.
std::intmax_t unnamedFileSize(pid_t pid) {
  const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
    std::error_code linkError;
    const std::string target = std::filesystem::read_symlink(entry.path(), linkError).string();
    if (linkError || !target.ends_with(" (deleted)")) continue;
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(entry.path(), sizeError);
    if (!sizeError) return static_cast<std::intmax_t>(size);
  }
  return -1;
}

std::string describeStatus(int raw) {
  if (WIFSIGNALED(raw)) return "killed by signal " + std::to_string(WTERMSIG(raw));
  return "exit status " + std::to_string(WEXITSTATUS(raw));
}

// Whether the file ends as a whole batch program does, with the end of its
// choice dispatch: cut short, it would end inside its title or rule.
bool endsAsAWholeProgram(const std::filesystem::path& path) {
  constexpr std::string_view kEnd = "   endiff\r\n";
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in.tellg();
  if (size < static_cast<std::streamoff>(kEnd.size())) return false;
  std::string tail(kEnd.size(), '\0');
  in.seekg(size - static_cast<std::streamoff>(kEnd.size()));
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  return tail == kEnd;
}

// Waits until the run's unnamed file holds at least bytes bytes; false when
// the run ended first.
bool waitForWriting(pid_t pid, std::intmax_t bytes) {
  for (;;) {
    if (unnamedFileSize(pid) >= bytes) return true;
    int raw = 0;
    if (::waitpid(pid, &raw, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(1ms);
  }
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
  void SetUp() override { dir_->write("big.btm", kOldBatch); }

  static constexpr std::size_t kTitleBytes = 300u << 20;
  static TempDir* dir_;
};

TempDir* KilledWhileWriting::dir_ = nullptr;

TEST_F(KilledWhileWriting, OldBatchProgramSurvivesEveryKill) {
  struct Moment {
    int signal;
    std::intmax_t written;  // bytes in the temporary file before the kill
  };
  const Moment moments[] = {
      {SIGTERM, 0}, {SIGTERM, 64u << 20}, {SIGKILL, 1}, {SIGKILL, 200u << 20}, {SIGHUP, 400u << 20},
  };
  for (const Moment& moment : moments) {
    SCOPED_TRACE(std::to_string(moment.signal) + " after " + std::to_string(moment.written));
    // Held up on a busy machine, the test may see a run only once it has
    // ended, or kill it only once its program is in place: the moment was
    // missed, nothing failed, and another run is started.
    bool caught = false;
    int raw = 0;
    std::string missed;  // how each missed run went, for the message
    for (int run = 0; run < 10 && !caught; ++run) {
      dir_->write("big.btm", kOldBatch);
      const pid_t pid = startTolva(dir_->path(), "big");
      const bool writing = waitForWriting(pid, moment.written);
      ::kill(pid, moment.signal);
      ::waitpid(pid, &raw, 0);
      const bool inPlace = endsAsAWholeProgram(dir_->path() / "big.btm");
      caught = writing && !inPlace;
      if (!caught) {
        missed += writing ? " killed once its program was in place;"
                          : " ended before it was seen writing (" + describeStatus(raw) + ");";
      }
    }
    ASSERT_TRUE(caught) << "no run was ever killed while it wrote:" << missed;
    EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == moment.signal) << describeStatus(raw);
    const std::string program = dir_->read("big.btm");
    EXPECT_TRUE(program == kOldBatch) << "the old program was replaced by " << program.size()
                                      << " bytes beginning " << program.substr(0, 40);
    // Nothing but the description and the old program.
    EXPECT_EQ(dir_->listing(), "big.btm\nbig.mnu\n");
  }
}

// What a run killed outright in the instant before its rename leaves: its
// temporary file under the program's window name. The next run removes it
// (without reading the folder); the file of a live run, another program's,
// and a name no run gives stay.
TEST(KilledRunLeftovers, NextRunRemovesTheWindowNameLeftBehind) {
  // The start time of this test's own process, the 22nd field of its stat.
  std::string stat = readFile("/proc/self/stat");
  stat.erase(0, stat.rfind(')') + 2);
  std::istringstream fields(stat);
  std::string field;
  for (int i = 3; i <= 22; ++i) fields >> field;
  const std::string live = ".tolva-big.btm." + std::to_string(::getpid()) + "-" + field + "-0.tmp";
  const std::string otherProgram = ".tolva-other.btm.new.tmp";
  TempDir dir;
  dir.write("big.mnu", kTwoChoiceMenu);
  dir.write("big.btm", kOldBatch);
  for (const std::string& name : {live, otherProgram, std::string(".tolva-big.btm.tmp"),
                                  std::string(".tolva-big.btm.new.tmp")}) {
    dir.write(name, "part of a program");
  }
  const Finished run = runPiped(dir.path(), {"big"});
  EXPECT_EQ(run.exitStatus, 0) << run.out;
  EXPECT_EQ(dir.read("big.btm").size(), 493u);
  EXPECT_EQ(dir.listing(), live + "\n.tolva-big.btm.tmp\n" + otherProgram + "\nbig.btm\nbig.mnu\n");
}

}  // namespace
}  // namespace tolva::testing
