// Many runs of tolva on one batch program at once, as editor hooks, make -j
// and two terminals start them: the program in place is always one whole
// output of a run, never of a run that failed, and nothing else is left in
// the directory. Runs are also killed at random moments among the others.
//
// Each test runs a few rounds; TOLVA_RACE_ROUNDS sets how many
// (tests/stress/race.sh runs them long).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/race_rounds.h"
#include "tests/support/temp_dir.h"

namespace tolva::testing {
namespace {

constexpr int kRuns = 8;
constexpr std::string_view kOldProgram = ":menulabel\r\n   rem the menu of yesterday\r\n";

// A valid description whose title is titleBytes long, made of mark.
std::string descriptionWithTitle(std::size_t titleBytes, char mark) {
  return "white\r\nblack\r\nyellow\r\nblue\r\nbright white\r\nblue\r\n2\r\n" + std::string(titleBytes, mark) +
         "\r\nLeave\r\nquit\r\nQ\r\n";
}

// Eight descriptions that all make main.btm (main.1 ... main.8: the program is
// named after the text before the first dot), and the program each makes
// when it runs alone.
class ConcurrentRuns : public ::testing::Test {
 public:
  // Which run's output bytes are: -1 for the old program, -2 for anything else.
  int outputOf(const std::string& bytes) const {
    if (bytes == kOldProgram) return -1;
    const auto found = std::find(outputs_.begin(), outputs_.end(), bytes);
    return found == outputs_.end() ? -2 : static_cast<int>(found - outputs_.begin());
  }

 protected:
  void prepare(std::size_t titleBytes) {
    TempDir alone;
    for (int run = 0; run < kRuns; ++run) {
      names_.push_back("main." + std::to_string(run + 1));
      const std::string description = descriptionWithTitle(titleBytes + run * 101, static_cast<char>('A' + run));
      dir_.write(names_.back(), description);
      alone.write(names_.back(), description);
      const auto began = std::chrono::steady_clock::now();
      const Finished finished = runPiped(alone.path(), {names_.back()});
      aloneTime_ += std::chrono::steady_clock::now() - began;
      ASSERT_EQ(finished.exitStatus, 0) << finished.out;
      outputs_.push_back(alone.read("main.btm"));
    }
    aloneTime_ /= kRuns;
    for (const std::string& name : names_) cleanListing_ += name + "\n";
    cleanListing_ += "main.btm\n";
  }

  TempDir dir_;
  std::vector<std::string> names_;
  std::vector<std::string> outputs_;
  std::string cleanListing_;
  std::chrono::steady_clock::duration aloneTime_{};
};

// Reads the program again and again while the runs go on, and counts the
// readings that are not one whole program.
class Reader {
 public:
  Reader(const ConcurrentRuns* test, std::filesystem::path program)
      : thread_([this, test, program] {
          while (!stop_) {
            if (test->outputOf(readFile(program)) == -2) ++partial_;
            ++readings_;
          }
        }) {}
  int stop() {
    stop_ = true;
    thread_.join();
    return partial_;
  }

 private:
  std::atomic<bool> stop_{false};
  int partial_ = 0;
  int readings_ = 0;
  std::thread thread_;
};

struct Ended {
  int status = -1;  // exit status, -1 when a signal ended it
  int signal = 0;
};

Ended reap(pid_t pid) {
  int raw = 0;
  ::waitpid(pid, &raw, 0);
  if (WIFEXITED(raw)) return {WEXITSTATUS(raw), 0};
  return {-1, WIFSIGNALED(raw) ? WTERMSIG(raw) : 0};
}

TEST_F(ConcurrentRuns, ProgramIsAlwaysOneWholeOutputOfARunThatSucceeded) {
  prepare(256 << 10);
  const int rounds = raceRounds(8);
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    dir_.write("main.btm", kOldProgram);
    StartGate gate;
    std::vector<pid_t> runs;
    for (const std::string& name : names_) runs.push_back(startTolva(dir_.path(), name, &gate));
    Reader reader(this, dir_.path() / "main.btm");
    gate.open();
    std::vector<Ended> ended;
    for (pid_t pid : runs) ended.push_back(reap(pid));
    EXPECT_EQ(reader.stop(), 0) << "a reader saw a program that was not whole";
    for (int run = 0; run < kRuns; ++run) EXPECT_EQ(ended[run].status, 0) << names_[run];
    EXPECT_GE(outputOf(dir_.read("main.btm")), 0) << "the program is not the output of any run";
    ASSERT_EQ(dir_.listing(), cleanListing_);
  }
}

TEST_F(ConcurrentRuns, RunsKilledAtRandomMomentsLeaveAWholeProgram) {
  prepare(1 << 20);
  const int rounds = raceRounds(8);
  std::mt19937 random(std::random_device{}());
  const int signals[] = {SIGKILL, SIGTERM, SIGHUP, SIGINT};
  const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(aloneTime_ * 3);
  int killed = 0;
  int leftBehind = 0;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    dir_.write("main.btm", kOldProgram);
    // Half the runs, chosen anew each round, each killed after its own delay.
    struct Kill {
      std::chrono::microseconds after;
      int signal;
    };
    std::map<int, Kill> kills;
    while (kills.size() < kRuns / 2) {
      kills[static_cast<int>(random() % kRuns)] = {std::chrono::microseconds(random() % (longest.count() + 1)),
                                                   signals[random() % 4]};
    }
    std::vector<int> order;
    for (const auto& [run, kill] : kills) order.push_back(run);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return kills[a].after < kills[b].after; });
    StartGate gate;
    std::vector<pid_t> runs;
    for (const std::string& name : names_) runs.push_back(startTolva(dir_.path(), name, &gate));
    Reader reader(this, dir_.path() / "main.btm");
    gate.open();
    const auto started = std::chrono::steady_clock::now();
    for (int run : order) {
      // The moment is chosen at random; nothing waits for it to be reached.
      std::this_thread::sleep_until(started + kills[run].after);
      ::kill(runs[run], kills[run].signal);
    }
    std::vector<Ended> ended;
    for (pid_t pid : runs) ended.push_back(reap(pid));
    EXPECT_EQ(reader.stop(), 0) << "a reader saw a program that was not whole";
    for (int run = 0; run < kRuns; ++run) {
      SCOPED_TRACE(names_[run]);
      if (ended[run].status == -1) {
        ++killed;
        EXPECT_EQ(ended[run].signal, kills.contains(run) ? kills[run].signal : 0);
      } else {
        EXPECT_EQ(ended[run].status, 0);
      }
    }
    // The old program, or the whole output of a run that did not fail (one
    // killed after its program was in place included).
    const int in = outputOf(dir_.read("main.btm"));
    EXPECT_NE(in, -2) << "the program is neither the old one nor a run's whole output";
    if (in >= 0) {
      EXPECT_TRUE(ended[in].status == 0 || ended[in].status == -1);
    }
    if (dir_.listing() != cleanListing_) ++leftBehind;
    // A run killed outright may leave its temporary file; a clean run after
    // it removes it and leaves nothing else.
    const Finished clean = runPiped(dir_.path(), {names_[0]});
    EXPECT_EQ(clean.exitStatus, 0) << clean.out;
    EXPECT_EQ(dir_.read("main.btm"), outputs_[0]);
    ASSERT_EQ(dir_.listing(), cleanListing_);
  }
  std::cout << "[ figures  ] " << rounds << " rounds, " << killed << " runs killed, " << leftBehind
            << " rounds left a temporary file for the next run\n";
}

}  // namespace
}  // namespace tolva::testing
