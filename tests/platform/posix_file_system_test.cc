#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "platform/host_platform.h"
#include "tests/support/host_file_system_test.h"
#include "tests/support/unprivileged.h"

namespace tolva {
namespace {

// The file system of the host tolva is built for, seen as a DOS disk.
class PosixFileSystemTest : public testing::HostFileSystemTest {
 protected:
  FileSystem& files() override { return files_; }

  std::unique_ptr<HostPlatform> host_ = makeHostPlatform();
  FileSystem& files_ = host_->dosFiles();
};

TEST_F(PosixFileSystemTest, ResolvesNamesAsDosDoes) {
  dir_.write("MAIN.MNU", "upper");
  dir_.write("Menus/Work.mnu", "work");
  dir_.write("plain", "no extension");
  dir_.write("both.mnu", "lower");
  dir_.write("BOTH.MNU", "upper both");
  EXPECT_EQ(readAll("main.mnu"), "upper");
  EXPECT_EQ(readAll("menus\\WORK.MNU"), "work");
  EXPECT_EQ(readAll("./menus/../menus/work.mnu"), "work");
  EXPECT_EQ(readAll("plain."), "no extension");
  EXPECT_EQ(readAll("PLAIN."), "no extension");
  // An exact match wins; otherwise the first match in byte order.
  EXPECT_EQ(readAll("both.mnu"), "lower");
  EXPECT_EQ(readAll("Both.mnu"), "upper both");
  EXPECT_EQ(readAll((dir_.path() / "menus" / "work.mnu").string()), "work");
}

// Seen from a host folder, which no DOS name rule holds, relative names
// start there and are still DOS names.
TEST_F(PosixFileSystemTest, RelativeNamesStartInTheHostFolderGiven) { expectRelativeNamesStartInTheHostFolder(); }

TEST_F(PosixFileSystemTest, MapsRefusalsToCodes) {
  dir_.write("file.mnu", "x");
  std::filesystem::create_directory(dir_.path() / "sub.mnu");
  ASSERT_EQ(::mkfifo("pipe.mnu", 0600), 0);
  // Symbolic links that lead round in a loop: a folder, and the file itself.
  ASSERT_EQ(::symlink("loop", "loop"), 0);
  ASSERT_EQ(::symlink("self.mnu", "self.mnu"), 0);
  struct Case {
    std::string_view path;
    FailureCode want;
  };
  const Case cases[] = {
      {"missing.mnu", FailureCode::kFileNotFound},
      {"nodir\\missing.mnu", FailureCode::kPathNotFound},
      {"file.mnu\\x.mnu", FailureCode::kPathNotFound},
      {"sub.mnu", FailureCode::kPathFileAccessError},
      {"pipe.mnu", FailureCode::kPathFileAccessError},
      {"loop\\x.mnu", FailureCode::kPathNotFound},
      {"LOOP\\x.mnu", FailureCode::kPathNotFound},
      {"self.mnu", FailureCode::kPathFileAccessError},
      {"q:file.mnu", FailureCode::kDeviceUnavailable},
      {"fi*e.mnu", FailureCode::kBadFileName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(openFailure(c.path), c.want);
  }
}

TEST_F(PosixFileSystemTest, UnreadableFileIsAnAccessError) {
  // Root reads every file: the check runs as a user who may not.
  const testing::UnprivilegedRun run = testing::runUnprivileged(dir_.path(), [this] {
    dir_.write("secret.mnu", "x");
    std::filesystem::permissions(dir_.path() / "secret.mnu", std::filesystem::perms::none);
    // A file system of its own, made after the user changed.
    const std::unique_ptr<HostPlatform> host = makeHostPlatform();
    return std::string(failureText(host->dosFiles().openForReading("secret.mnu").failure));
  });
  if (!run.ran) GTEST_SKIP() << run.whyNot;
  EXPECT_EQ(run.result, failureText(FailureCode::kPathFileAccessError));
}

TEST_F(PosixFileSystemTest, ReadsByPlaceAndTellsWhenTheOpenFileChanged) {
  dir_.write("menu.mnu", "0123456789");
  Opened<InputFile> opened = files_.openForReading("menu.mnu");
  ASSERT_NE(opened.file, nullptr);
  InputFile& file = *opened.file;
  std::array<char, 4> buffer{};
  ASSERT_EQ(file.read(std::span<char>(buffer.data(), 2)).count, 2u);
  // A read by place leaves the forward reading where it was.
  ReadResult got = file.readAt(6, buffer);
  EXPECT_EQ(got.failure, FailureCode::kNone);
  EXPECT_EQ(std::string(buffer.data(), got.count), "6789");
  EXPECT_EQ(file.readAt(10, buffer).count, 0u);
  EXPECT_EQ(file.readAt(std::uint64_t{1} << 63, buffer).count, 0u);
  got = file.read(std::span<char>(buffer.data(), 2));
  EXPECT_EQ(std::string(buffer.data(), got.count), "23");

  const VersionResult first = file.version();
  ASSERT_EQ(first.failure, FailureCode::kNone);
  EXPECT_EQ(first.version.size, 10u);
  EXPECT_EQ(file.version().version, first.version);
  // Written in place by another program, the same size: a new version. The
  // host's clock may not have ticked since the file was made, so the write is
  // given a later time explicitly.
  {
    std::FILE* other = std::fopen((dir_.path() / "menu.mnu").c_str(), "r+");
    ASSERT_NE(other, nullptr);
    std::fputs("X", other);
    std::fclose(other);
  }
  struct stat info {};
  ASSERT_EQ(::stat((dir_.path() / "menu.mnu").c_str(), &info), 0);
  const timespec times[2] = {info.st_atim, {info.st_mtim.tv_sec + 5, info.st_mtim.tv_nsec}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir_.path() / "menu.mnu").c_str(), times, 0), 0);
  const VersionResult second = file.version();
  EXPECT_EQ(second.version.size, 10u);
  EXPECT_NE(second.version, first.version);
}

TEST_F(PosixFileSystemTest, OutputReplacesTheTargetOnlyWhenCommitted) {
  dir_.write("MAIN.BTM", "old contents, longer than the new");
  std::filesystem::permissions(dir_.path() / "MAIN.BTM", std::filesystem::perms(0640));
  {
    Opened<OutputFile> out = files_.createForWriting("main.btm");
    ASSERT_EQ(out.failure, FailureCode::kNone);
    EXPECT_EQ(out.file->write("abandoned"), FailureCode::kNone);
  }
  EXPECT_EQ(dir_.read("MAIN.BTM"), "old contents, longer than the new");
  EXPECT_EQ(dir_.listing(), "MAIN.BTM\n");

  Opened<OutputFile> out = files_.createForWriting("main.btm");
  ASSERT_EQ(out.failure, FailureCode::kNone);
  EXPECT_EQ(out.file->write("new"), FailureCode::kNone);
  EXPECT_EQ(out.file->write(std::string(70000, 'x')), FailureCode::kNone);
  EXPECT_EQ(out.file->commit(), FailureCode::kNone);
  out.file.reset();
  EXPECT_EQ(dir_.read("MAIN.BTM"), "new" + std::string(70000, 'x'));
  EXPECT_EQ(dir_.listing(), "MAIN.BTM\n");
  struct stat info {};
  ASSERT_EQ(::stat("MAIN.BTM", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A program that is a symbolic link stays one, whatever letter case finds
// it: the file it leads to gets the program, or is made when it is not there.
TEST_F(PosixFileSystemTest, OutputThroughASymbolicLinkReplacesWhatItLeadsTo) {
  dir_.write("shared/main.btm", "old");
  std::filesystem::permissions(dir_.path() / "shared/main.btm", std::filesystem::perms(0640));
  ASSERT_EQ(::symlink("shared/main.btm", "main.btm"), 0);
  ASSERT_EQ(::symlink("shared/work.btm", "WORK.BTM"), 0);
  for (const std::string_view name : {"main.btm", "work.btm"}) {
    SCOPED_TRACE(name);
    Opened<OutputFile> out = files_.createForWriting(name);
    ASSERT_EQ(out.failure, FailureCode::kNone);
    EXPECT_EQ(out.file->write("new"), FailureCode::kNone);
    EXPECT_EQ(out.file->commit(), FailureCode::kNone);
  }
  EXPECT_EQ(dir_.read("shared/main.btm"), "new");
  EXPECT_EQ(dir_.read("shared/work.btm"), "new");
  EXPECT_EQ(dir_.listing(), "WORK.BTM\nmain.btm\nshared\n");
  EXPECT_EQ(dir_.listing("shared"), "main.btm\nwork.btm\n");
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.path() / "main.btm"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.path() / "WORK.BTM"));
  struct stat info {};
  ASSERT_EQ(::stat("shared/main.btm", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(PosixFileSystemTest, RefusesTargetsThatCannotBeReplaced) {
  dir_.write("open.btm", "the description");
  dir_.write("ro.btm", "read-only");
  std::filesystem::permissions(dir_.path() / "ro.btm", std::filesystem::perms(0444));
  std::filesystem::create_directory(dir_.path() / "dir.btm");
  ASSERT_EQ(::link("open.btm", "alias.btm"), 0);
  ASSERT_EQ(::symlink("loop", "loop"), 0);
  ASSERT_EQ(::symlink("self.btm", "self.btm"), 0);
  Opened<InputFile> description = files_.openForReading("OPEN.BTM");
  ASSERT_EQ(description.failure, FailureCode::kNone);
  struct Case {
    std::string_view path;
    FailureCode want;
  };
  const Case cases[] = {
      {"open.btm", FailureCode::kFileAlreadyOpen},
      {".\\Open.Btm", FailureCode::kFileAlreadyOpen},
      {"alias.btm", FailureCode::kFileAlreadyOpen},
      {"ro.btm", FailureCode::kPathFileAccessError},
      {"dir.btm", FailureCode::kPathFileAccessError},
      {"nodir\\x.btm", FailureCode::kPathNotFound},
      {"loop\\x.btm", FailureCode::kPathNotFound},
      {"self.btm", FailureCode::kPathFileAccessError},
      {"a?.btm", FailureCode::kBadFileName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(files_.createForWriting(c.path).failure, c.want);
  }
  description.file.reset();
  EXPECT_EQ(files_.createForWriting("open.btm").failure, FailureCode::kNone);
  EXPECT_EQ(dir_.read("open.btm"), "the description");
  EXPECT_EQ(dir_.read("ro.btm"), "read-only");
}

TEST_F(PosixFileSystemTest, RefusesToReplaceAFileThisUserMayNotWrite) {
  // Root may write every file that has a write bit: the check runs as a user
  // who may not.
  const testing::UnprivilegedRun run = testing::runUnprivileged(dir_.path(), [this] {
    // A write bit for the group only: the owner may not write it.
    dir_.write("theirs.btm", "someone else's");
    std::filesystem::permissions(dir_.path() / "theirs.btm", std::filesystem::perms(0420));
    const std::unique_ptr<HostPlatform> host = makeHostPlatform();
    return std::string(failureText(host->dosFiles().createForWriting("theirs.btm").failure));
  });
  if (!run.ran) GTEST_SKIP() << run.whyNot;
  EXPECT_EQ(run.result, failureText(FailureCode::kPathFileAccessError));
  EXPECT_EQ(dir_.read("theirs.btm"), "someone else's");
  EXPECT_EQ(dir_.listing(), "theirs.btm\n");
}

TEST_F(PosixFileSystemTest, ReplacesAProgramInAFolderThisUserMayWriteButNotRead) {
  const testing::UnprivilegedRun run = testing::runUnprivileged(dir_.path(), [this] {
    dir_.write("drop/menu.btm", "old");
    // Write and search, no read: the folder cannot be opened for reading.
    std::filesystem::permissions(dir_.path() / "drop", std::filesystem::perms(0300));
    const std::unique_ptr<HostPlatform> host = makeHostPlatform();
    Opened<OutputFile> out = host->dosFiles().createForWriting("drop\\menu.btm");
    if (out.failure != FailureCode::kNone) return std::string(failureText(out.failure));
    if (const FailureCode failure = out.file->write("new"); failure != FailureCode::kNone) {
      return std::string(failureText(failure));
    }
    return std::string(failureText(out.file->commit()));
  });
  if (!run.ran) GTEST_SKIP() << run.whyNot;
  std::filesystem::permissions(dir_.path() / "drop", std::filesystem::perms(0700));
  EXPECT_EQ(run.result, failureText(FailureCode::kNone));
  EXPECT_EQ(dir_.read("drop/menu.btm"), "new");
}

}  // namespace
}  // namespace tolva
