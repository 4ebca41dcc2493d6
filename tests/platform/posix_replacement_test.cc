#include "platform/posix_replacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/race_rounds.h"
#include "tests/support/temp_dir.h"

namespace tolva {
namespace {

using Temporary = ReplacementFile::Temporary;

// The id of a process that has ended and been reaped.
pid_t endedProcessId() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

unsigned long long ownStartTime() { return processStartTime(::getpid()); }

class ReplacementFileTest : public ::testing::TestWithParam<Temporary> {
 protected:
  std::string dir() const { return dir_.path().string(); }

  testing::TempDir dir_;
};

TEST_P(ReplacementFileTest, PutsTheWholeFileInPlaceOnlyAtCommit) {
  dir_.write("main.btm", "old program");
  ASSERT_EQ(::chmod((dir_.path() / "main.btm").c_str(), 0640), 0);
  {
    ReplacementFile abandoned;
    ASSERT_EQ(abandoned.start(dir(), "main.btm", 0640, GetParam()), FailureCode::kNone);
    EXPECT_EQ(abandoned.write("half a program"), FailureCode::kNone);
    EXPECT_EQ(abandoned.unnamed(), GetParam() == Temporary::kUnnamedWhereAllowed);
  }
  EXPECT_EQ(dir_.read("main.btm"), "old program");
  EXPECT_EQ(dir_.listing(), "main.btm\n");

  ReplacementFile replacement;
  ASSERT_EQ(replacement.start(dir(), "main.btm", 0640, GetParam()), FailureCode::kNone);
  if (GetParam() == Temporary::kNamedOnly) {
    // While it is written, its name carries this run's id and start time.
    EXPECT_EQ(replacement.temporaryName(), temporaryNameFor("main.btm", ::getpid(), ownStartTime(), 0));
    EXPECT_TRUE(dir_.exists(replacement.temporaryName()));
  } else {
    EXPECT_EQ(dir_.listing(), "main.btm\n");
  }
  EXPECT_EQ(replacement.write("new program"), FailureCode::kNone);
  EXPECT_EQ(dir_.read("main.btm"), "old program");
  ASSERT_EQ(replacement.commit(), FailureCode::kNone);
  EXPECT_EQ(dir_.read("main.btm"), "new program");
  EXPECT_EQ(dir_.listing(), "main.btm\n");
  struct stat info {};
  ASSERT_EQ(::stat((dir_.path() / "main.btm").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A symbolic link as the target stays a link: the file at the end of its
// links is replaced (in its own folder) or, when there is none, created.
TEST_P(ReplacementFileTest, ReplacesWhatALinkLeadsToAndKeepsTheLink) {
  struct Case {
    std::string_view name;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it says
    std::string replaced;                                     // the file that gets the new bytes
  };
  const Case cases[] = {
      {"beside", {{"menus/main.btm", "real.btm"}}, "menus/real.btm"},
      {"in another folder", {{"menus/main.btm", "../shared/main.btm"}}, "shared/main.btm"},
      {"by its full path", {{"menus/main.btm", "@/shared/main.btm"}}, "shared/main.btm"},
      {"a link to a link", {{"menus/main.btm", "../links/next.btm"}, {"links/next.btm", "../shared/main.btm"}},
       "shared/main.btm"},
      {"a link to no file yet", {{"menus/main.btm", "../shared/new.btm"}}, "shared/new.btm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    dir.write("menus/other.mnu", "");
    dir.write("links/.keep", "");
    dir.write("shared/.keep", "");
    if (!c.replaced.ends_with("new.btm")) {
      dir.write(c.replaced, "old");
      ASSERT_EQ(::chmod((dir.path() / c.replaced).c_str(), 0604), 0);
    }
    for (const auto& [link, says] : c.links) {
      const std::string leadsTo = says.starts_with('@') ? dir.path().string() + says.substr(1) : says;
      ASSERT_EQ(::symlink(leadsTo.c_str(), (dir.path() / link).c_str()), 0);
    }
    ReplacementFile replacement;
    const std::optional<mode_t> kept = c.replaced.ends_with("new.btm") ? std::nullopt : std::optional<mode_t>(0604);
    ASSERT_EQ(replacement.start((dir.path() / "menus").string(), "main.btm", kept, GetParam()), FailureCode::kNone);
    ASSERT_EQ(replacement.write("new"), FailureCode::kNone);
    ASSERT_EQ(replacement.commit(), FailureCode::kNone);
    EXPECT_EQ(dir.read(c.replaced), "new");
    for (const auto& link : c.links) EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / link.first));
    struct stat info {};
    ASSERT_EQ(::stat((dir.path() / c.replaced).c_str(), &info), 0);
    if (kept) {
      EXPECT_EQ(info.st_mode & 07777, 0604u);
    }
    // No temporary file is left in any folder.
    for (const char* folder : {"menus", "links", "shared"}) {
      EXPECT_EQ(dir.listing(folder).find(".tolva-"), std::string::npos) << folder;
    }
  }
}

TEST_P(ReplacementFileTest, ALinkThatLeadsNowhereAFileCanBeIsRefused) {
  struct Case {
    std::string_view name;
    std::vector<std::pair<std::string, std::string>> links;
    FailureCode want;
  };
  const Case cases[] = {
      {"into a missing folder", {{"main.btm", "nodir/main.btm"}}, FailureCode::kPathNotFound},
      {"round in a loop", {{"main.btm", "again.btm"}, {"again.btm", "main.btm"}}, FailureCode::kPathFileAccessError},
      {"to a folder by ..", {{"main.btm", "sub/.."}}, FailureCode::kPathFileAccessError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    dir.write("sub/.keep", "");
    for (const auto& [link, says] : c.links) ASSERT_EQ(::symlink(says.c_str(), (dir.path() / link).c_str()), 0);
    const std::string before = dir.listing();
    ReplacementFile replacement;
    EXPECT_EQ(replacement.start(dir.path().string(), "main.btm", std::nullopt, GetParam()), c.want);
    EXPECT_EQ(dir.listing(), before);
  }
}

// What a run killed in the instant between naming its temporary file and
// renaming it leaves, and what the next replacement of the target does with
// it: a window name (the unnamed file's, given under the folder's lock) is
// removed and taken; a name no run of this kind gives stays, and so does the
// window name while another holds the folder's lock, the replacement then
// taking a name of its own.
TEST(ReplacementWindow, AWindowNameLeftByAKilledRunIsRemovedWhenTaken) {
  testing::TempDir dir;
  const std::string window = windowNameFor("main.btm");
  EXPECT_EQ(window, ".tolva-main.btm.new.tmp");
  dir.write("main.btm", "old");
  dir.write(window, "part of a program");
  dir.write(".tolva-main.btm.tmp", "a name no run gives");
  ReplacementFile replacement;
  ASSERT_EQ(replacement.start(dir.path().string(), "main.btm", std::nullopt), FailureCode::kNone);
  if (!replacement.unnamed()) GTEST_SKIP() << "this file system takes no unnamed file";
  ASSERT_EQ(replacement.write("new"), FailureCode::kNone);
  ASSERT_EQ(replacement.commit(), FailureCode::kNone);
  EXPECT_EQ(dir.read("main.btm"), "new");
  EXPECT_EQ(dir.listing(), ".tolva-main.btm.tmp\nmain.btm\n");
}

TEST(ReplacementWindow, WhileTheFolderIsLockedAUniqueNameIsTaken) {
  testing::TempDir dir;
  dir.write("main.btm", "old");
  std::filesystem::create_directory(dir.path() / windowNameFor("main.btm"));
  for (const bool folderLocked : {true, false}) {
    SCOPED_TRACE(folderLocked ? "the folder locked" : "the window name a folder");
    const int holder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    if (folderLocked) {
      ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    }
    ReplacementFile replacement;
    ASSERT_EQ(replacement.start(dir.path().string(), "main.btm", std::nullopt), FailureCode::kNone);
    if (!replacement.unnamed()) GTEST_SKIP() << "this file system takes no unnamed file";
    ASSERT_EQ(replacement.write(folderLocked ? "locked" : "beside a folder"), FailureCode::kNone);
    ASSERT_EQ(replacement.commit(), FailureCode::kNone);
    ::close(holder);
    EXPECT_EQ(dir.read("main.btm"), folderLocked ? "locked" : "beside a folder");
    EXPECT_EQ(dir.listing(), windowNameFor("main.btm") + "\nmain.btm\n");
  }
}

// A replacement whose temporary is named from the start, as killed runs'
// files are there too, removes those whose run is gone; the others stay.
TEST(ReplacementWindow, ANamedStartRemovesTheFilesOfRunsThatAreGone) {
  testing::TempDir dir;
  const pid_t ended = endedProcessId();
  const std::string gone = temporaryNameFor("main.btm", ended, 12345, 0);
  const std::string live = temporaryNameFor("main.btm", ::getpid(), ownStartTime(), 7);
  dir.write("main.btm", "old");
  dir.write(gone, "x");
  dir.write(live, "x");
  ReplacementFile replacement;
  ASSERT_EQ(replacement.start(dir.path().string(), "main.btm", std::nullopt, Temporary::kNamedOnly),
            FailureCode::kNone);
  EXPECT_FALSE(dir.exists(gone));
  EXPECT_TRUE(dir.exists(live));
  ASSERT_EQ(replacement.write("new"), FailureCode::kNone);
  ASSERT_EQ(replacement.commit(), FailureCode::kNone);
  EXPECT_EQ(dir.listing(), live + "\nmain.btm\n");
}

// A name of this very run that is taken already is passed over, never
// reported ("File exists" is no failure of the run).
TEST_P(ReplacementFileTest, TakesTheNextNameWhenOneIsInUse) {
  const std::string taken = temporaryNameFor("main.btm", ::getpid(), ownStartTime(), 0);
  dir_.write(taken, "another replacement of this run");
  ReplacementFile replacement;
  ASSERT_EQ(replacement.start(dir(), "main.btm", std::nullopt, GetParam()), FailureCode::kNone);
  EXPECT_EQ(replacement.write("new"), FailureCode::kNone);
  ASSERT_EQ(replacement.commit(), FailureCode::kNone);
  EXPECT_EQ(dir_.read("main.btm"), "new");
  EXPECT_EQ(dir_.read(taken), "another replacement of this run");
}

// Many processes replace one file at once, many times: the file is always
// one whole output, and no temporary file remains.
TEST_P(ReplacementFileTest, ConcurrentReplacementsLeaveOneWholeOutput) {
  constexpr int kWriters = 8;
  const int rounds = testing::raceRounds(20);
  auto outputOf = [](int writer) { return std::string(100000 + writer * 1000, static_cast<char>('a' + writer)); };
  std::set<std::string> outputs;
  for (int writer = 0; writer < kWriters; ++writer) outputs.insert(outputOf(writer));
  for (int round = 0; round < rounds; ++round) {
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    pid_t writers[kWriters];
    for (int writer = 0; writer < kWriters; ++writer) {
      writers[writer] = ::fork();
      if (writers[writer] == 0) {
        ::close(gate[1]);
        char byte;
        (void)!::read(gate[0], &byte, 1);  // the end of file: every writer starts now
        ReplacementFile replacement;
        if (replacement.start(dir(), "main.btm", std::nullopt, GetParam()) != FailureCode::kNone) ::_exit(2);
        const std::string bytes = outputOf(writer);
        for (std::size_t at = 0; at < bytes.size(); at += 4096) {
          if (replacement.write(std::string_view(bytes).substr(at, 4096)) != FailureCode::kNone) ::_exit(3);
        }
        ::_exit(replacement.commit() == FailureCode::kNone ? 0 : 4);
      }
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (pid_t writer : writers) {
      int raw = 0;
      ASSERT_EQ(::waitpid(writer, &raw, 0), writer);
      EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "round " << round;
    }
    EXPECT_TRUE(outputs.contains(dir_.read("main.btm"))) << "round " << round;
    ASSERT_EQ(dir_.listing(), "main.btm\n") << "round " << round;
  }
}

// The directory's write-out after the rename, made to give syncErrno, and
// what it was called on.
int syncErrno = 0;
int syncCalls = 0;
struct stat syncedDirectory {};

int directorySyncGiving(int directoryFd) {
  ++syncCalls;
  ::fstat(directoryFd, &syncedDirectory);
  // A descriptor opened as a bare path (O_PATH) could not be written out.
  if (::fcntl(directoryFd, F_GETFL) & O_PATH) syncErrno = EBADF;
  errno = syncErrno;
  return syncErrno == 0 ? 0 : -1;
}

// After the rename the directory is written out on the descriptor the
// replacement opened; when that fails the run fails, with the mapping's code,
// though the new file is in place (it may not survive a power cut).
TEST_P(ReplacementFileTest, AFailedWriteOutOfTheDirectoryIsAFailedCommit) {
  const struct {
    int err;
    FailureCode expected;
  } cases[] = {
      {0, FailureCode::kNone},
      {EIO, FailureCode::kDeviceIoError},
      {ENOSPC, FailureCode::kDiskFull},
      {EDQUOT, FailureCode::kDiskFull},
      {EINVAL, FailureCode::kNone},  // a file system that cannot sync
  };
  struct stat directory {};
  ASSERT_EQ(::stat(dir().c_str(), &directory), 0);
  for (const auto& c : cases) {
    dir_.write("main.btm", "old program");
    syncErrno = c.err;
    syncCalls = 0;
    ReplacementFile replacement(directorySyncGiving);
    ASSERT_EQ(replacement.start(dir(), "main.btm", std::nullopt, GetParam()), FailureCode::kNone);
    ASSERT_EQ(replacement.write("new program"), FailureCode::kNone);
    EXPECT_EQ(replacement.commit(), c.expected) << "errno " << c.err;
    EXPECT_EQ(syncCalls, 1) << "errno " << c.err;
    EXPECT_EQ(syncedDirectory.st_ino, directory.st_ino) << "errno " << c.err;
    EXPECT_EQ(syncedDirectory.st_dev, directory.st_dev) << "errno " << c.err;
    EXPECT_EQ(dir_.read("main.btm"), "new program") << "errno " << c.err;
    EXPECT_EQ(dir_.listing(), "main.btm\n") << "errno " << c.err;
  }
}

// A failure before the rename leaves the directory alone: nothing of this
// run is in it to write out.
TEST_P(ReplacementFileTest, AFailedRenameWritesNoDirectoryOut) {
  dir_.write("main.btm/inside", "x");  // a folder that is not empty holds the name
  syncErrno = 0;
  syncCalls = 0;
  ReplacementFile replacement(directorySyncGiving);
  ASSERT_EQ(replacement.start(dir(), "main.btm", std::nullopt, GetParam()), FailureCode::kNone);
  ASSERT_EQ(replacement.write("new program"), FailureCode::kNone);
  EXPECT_NE(replacement.commit(), FailureCode::kNone);
  EXPECT_EQ(syncCalls, 0);
  EXPECT_EQ(dir_.listing(), "main.btm\n");
}

INSTANTIATE_TEST_SUITE_P(BothKinds, ReplacementFileTest,
                         ::testing::Values(Temporary::kUnnamedWhereAllowed, Temporary::kNamedOnly),
                         [](const auto& kind) {
                           return kind.param == Temporary::kNamedOnly ? "Named" : "Unnamed";
                         });

TEST(RemoveStaleTemporaries, RemovesOnlyWhatProvablyHasNoLiveWriter) {
  testing::TempDir dir;
  const pid_t ended = endedProcessId();
  const pid_t self = ::getpid();
  const unsigned long long started = ownStartTime();
  ASSERT_NE(started, 0u);
  struct Case {
    std::string name;
    bool removed;
  };
  const Case cases[] = {
      {temporaryNameFor("main.btm", ended, 12345, 0), true},          // its run has ended
      {temporaryNameFor("MAIN.BTM", ended, 12345, 3), true},          // the same target in capitals
      {temporaryNameFor("main.btm", self, started + 1, 0), true},     // the id now belongs to another run
      {temporaryNameFor("main.btm", self, started, 0), false},        // this very run
      {temporaryNameFor("main.btm", self, 0, 0), false},              // start unknown, the id alive
      {temporaryNameFor("other.btm", ended, 12345, 0), false},        // another target
      {".tolva-main.btm.tmp", false},                                 // no run named in it
      {".tolva-main.btm.x-1-0.tmp", false},
      {".tolva-main.btm." + std::to_string(ended) + "-1.tmp", false},
      {"main.btm", false},
  };
  for (const Case& c : cases) dir.write(c.name, "x");
  // A file of an ended run that something still holds locked stays.
  const std::string locked = temporaryNameFor("main.btm", ended, 12345, 9);
  dir.write(locked, "x");
  const int holder = ::open((dir.path() / locked).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);

  const int directoryFd = ::open(dir.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(directoryFd, 0);
  EXPECT_EQ(removeStaleTemporaries(directoryFd, "main.btm"), 3);
  ::close(directoryFd);
  ::close(holder);
  for (const Case& c : cases) EXPECT_EQ(dir.exists(c.name), !c.removed) << c.name;
  EXPECT_TRUE(dir.exists(locked));
}

TEST(ProcessStartTime, ReadsTheStartOfALiveProcessOnly) {
  EXPECT_NE(processStartTime(::getpid()), 0u);
  EXPECT_EQ(processStartTime(::getpid()), processStartTime(::getpid()));
  EXPECT_EQ(processStartTime(endedProcessId()), 0u);
}

}  // namespace
}  // namespace tolva
