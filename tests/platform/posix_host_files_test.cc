#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/host_platform.h"
#include "tests/support/temp_dir.h"

namespace tolva {
namespace {

// Whole files by host path, refused with the same codes as the DOS disk.
TEST(HostFilesTest, ReadsAndWritesWholeFilesAndReportsCodes) {
  testing::TempDir dir;
  const auto host = makeHostPlatform();
  HostFiles& files = host->hostFiles();
  const std::string page = (dir.path() / "page.html").string();
  const std::string bytes = "first\r\n" + std::string(70000, 'x') + std::string(1, '\0') + "last";
  ASSERT_EQ(files.writeWhole(page, bytes), FailureCode::kNone);
  EXPECT_EQ(files.writeWhole(page, "shorter"), FailureCode::kNone);
  HostFileRead read = files.readStart(page, 1 << 20);
  EXPECT_EQ(read.failure, FailureCode::kNone);
  EXPECT_EQ(read.bytes, "shorter");
  ASSERT_EQ(files.writeWhole(page, bytes), FailureCode::kNone);
  EXPECT_EQ(files.readStart(page, 1 << 20).bytes, bytes);

  std::filesystem::create_directory(dir.path() / "sub");
  EXPECT_EQ(files.readStart((dir.path() / "gone.btm").string(), 1 << 20).failure, FailureCode::kFileNotFound);
  EXPECT_EQ(files.readStart((dir.path() / "sub").string(), 1 << 20).failure, FailureCode::kPathFileAccessError);
  EXPECT_EQ(files.readStart(page + "/x", 1 << 20).failure, FailureCode::kPathNotFound);
  EXPECT_EQ(files.writeWhole((dir.path() / "nodir" / "x.html").string(), "x"), FailureCode::kPathNotFound);
  EXPECT_EQ(files.writeWhole((dir.path() / "sub").string(), "x"), FailureCode::kPathFileAccessError);
  EXPECT_EQ(dir.listing(), "page.html\nsub\n");
}

// A batch program is read no further than asked, with its whole size; what
// is no regular file is refused at once.
TEST(HostFilesTest, ReadsTheStartOfARegularFileOnly) {
  testing::TempDir dir;
  const auto host = makeHostPlatform();
  HostFiles& files = host->hostFiles();
  const std::string big = dir.write("big.btm", std::string(70000, 'b')).string();
  const HostFileRead start = files.readStart(big, 65536);
  EXPECT_EQ(start.failure, FailureCode::kNone);
  EXPECT_EQ(start.bytes, std::string(65536, 'b'));
  EXPECT_EQ(start.size, 70000u);
  EXPECT_FALSE(start.whole());
  EXPECT_TRUE(files.readStart(big, 70000).whole());

  ASSERT_EQ(::mkfifo((dir.path() / "pipe.btm").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.btm");
  for (const char* name : {"pipe.btm", "zero.btm"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(files.readStart((dir.path() / name).string(), 65536).failure, FailureCode::kPathFileAccessError);
  }
}

// A program of any size is read by position, and a description of any size
// written piece by piece: the old file stays until the commit, and an output
// dropped uncommitted leaves it and nothing else.
TEST(HostFilesTest, ReadsByPositionAndWritesPieceByPiece) {
  testing::TempDir dir;
  const auto host = makeHostPlatform();
  HostFiles& files = host->hostFiles();
  const std::string program = dir.write("big.btm", "start" + std::string(70000, 'b') + "end").string();
  const Opened<InputFile> input = files.openForReading(program);
  ASSERT_EQ(input.failure, FailureCode::kNone);
  EXPECT_EQ(input.file->version().version.size, 70008u);
  char tail[8] = {};
  const ReadResult got = input.file->readAt(70005, tail);
  EXPECT_EQ(std::string(tail, got.count), "end");
  ASSERT_EQ(::mkfifo((dir.path() / "pipe.btm").c_str(), 0600), 0);
  EXPECT_EQ(files.openForReading((dir.path() / "pipe.btm").string()).failure, FailureCode::kPathFileAccessError);
  EXPECT_EQ(files.openForReading((dir.path() / "gone.btm").string()).failure, FailureCode::kFileNotFound);

  const std::string description = dir.write("back.mnu", "old").string();
  {
    const Opened<OutputFile> dropped = files.createForWriting(description);
    ASSERT_EQ(dropped.failure, FailureCode::kNone);
    ASSERT_EQ(dropped.file->write("never put in place"), FailureCode::kNone);
  }
  EXPECT_EQ(dir.read("back.mnu"), "old");
  const Opened<OutputFile> output = files.createForWriting(description);
  ASSERT_EQ(output.failure, FailureCode::kNone);
  for (const std::string_view piece : {"first ", "second"}) ASSERT_EQ(output.file->write(piece), FailureCode::kNone);
  EXPECT_EQ(dir.read("back.mnu"), "old");
  ASSERT_EQ(output.file->commit(), FailureCode::kNone);
  EXPECT_EQ(dir.read("back.mnu"), "first second");
  EXPECT_EQ(dir.listing(), "back.mnu\nbig.btm\npipe.btm\n");
}

// A page replaces the old one in one step: its permission bits stay, a
// symbolic link stays and leads to the new page (made if it is not there
// yet), a read-only page is left alone, and no temporary file remains.
TEST(HostFilesTest, WritesByReplacingTheOldFile) {
  testing::TempDir dir;
  const auto host = makeHostPlatform();
  HostFiles& files = host->hostFiles();
  const std::string page = dir.write("page.html", "old").string();
  ASSERT_EQ(::chmod(page.c_str(), 0604), 0);
  std::filesystem::create_symlink("page.html", dir.path() / "link.html");
  ASSERT_EQ(files.writeWhole((dir.path() / "link.html").string(), "new"), FailureCode::kNone);
  EXPECT_EQ(dir.read("page.html"), "new");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.html"));
  struct stat info {};
  ASSERT_EQ(::stat(page.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);

  ASSERT_EQ(::chmod(page.c_str(), 0444), 0);
  EXPECT_EQ(files.writeWhole(page, "newer"), FailureCode::kPathFileAccessError);
  EXPECT_EQ(dir.read("page.html"), "new");

  // A link to a page not written yet makes that page, and stays a link.
  std::filesystem::create_symlink("pages/first.html", dir.path() / "first.html");
  dir.write("pages/.keep", "");
  ASSERT_EQ(files.writeWhole((dir.path() / "first.html").string(), "first"), FailureCode::kNone);
  EXPECT_EQ(dir.read("pages/first.html"), "first");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "first.html"));
  EXPECT_EQ(dir.listing(), "first.html\nlink.html\npage.html\npages\n");
  EXPECT_EQ(dir.listing("pages"), ".keep\nfirst.html\n");
}

TEST(HostFilesTest, IdentifiesAFileByWhatItIsNotByItsName) {
  testing::TempDir dir;
  const auto host = makeHostPlatform();
  HostFiles& files = host->hostFiles();
  const std::string page = dir.write("page.html", "x").string();
  const std::string other = dir.write("other.html", "x").string();
  std::filesystem::create_hard_link(page, dir.path() / "hard.html");
  std::filesystem::create_symlink("page.html", dir.path() / "soft.html");
  ASSERT_TRUE(files.identify(page).has_value());
  EXPECT_EQ(files.identify((dir.path() / "hard.html").string()), files.identify(page));
  EXPECT_EQ(files.identify((dir.path() / "soft.html").string()), files.identify(page));
  EXPECT_NE(files.identify(other), files.identify(page));
  EXPECT_FALSE(files.identify((dir.path() / "gone.html").string()).has_value());
  // The DOS disk tells the same identity for the name DOS finds.
  const std::string dosPage = (dir.path() / "PAGE.HTM").string();
  std::filesystem::rename(page, dosPage);
  const auto dosIdentity = host->dosFiles().identify((dir.path() / "page.htm").string());
  ASSERT_TRUE(dosIdentity.has_value());
  EXPECT_EQ(dosIdentity, files.identify(dosPage));
}

}  // namespace
}  // namespace tolva
