#include <gtest/gtest.h>

#include <filesystem>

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
  HostFileRead read = files.readWhole(page);
  EXPECT_EQ(read.failure, FailureCode::kNone);
  EXPECT_EQ(read.bytes, "shorter");
  ASSERT_EQ(files.writeWhole(page, bytes), FailureCode::kNone);
  EXPECT_EQ(files.readWhole(page).bytes, bytes);

  std::filesystem::create_directory(dir.path() / "sub");
  EXPECT_EQ(files.readWhole((dir.path() / "gone.btm").string()).failure, FailureCode::kFileNotFound);
  EXPECT_EQ(files.readWhole((dir.path() / "sub").string()).failure, FailureCode::kPathFileAccessError);
  EXPECT_EQ(files.readWhole(page + "/x").failure, FailureCode::kPathNotFound);
  EXPECT_EQ(files.writeWhole((dir.path() / "nodir" / "x.html").string(), "x"), FailureCode::kPathNotFound);
  EXPECT_EQ(files.writeWhole((dir.path() / "sub").string(), "x"), FailureCode::kPathFileAccessError);
  EXPECT_EQ(dir.listing(), "page.html\nsub\n");
}

}  // namespace
}  // namespace tolva
