// A file's version as the host tells it without opening the file: it
// changes with each change the host marks (a write far into the file at the
// same size, a save by rename), and is not there for what is no file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/host_platform.h"
#include "tests/support/temp_dir.h"

namespace tolva {
namespace {

// Writes one byte over the file's byte at `at`, the file kept as it is.
void writeByteAt(const std::filesystem::path& path, std::streamoff at, char byte) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(at);
  file.put(byte);
}

TEST(HostFileVersions, ChangeWithTheFileAndOnlyWithIt) {
  testing::TempDir dir;
  const auto host = makeHostPlatform();
  HostFiles& files = host->hostFiles();
  const std::string bytes(70000, 'x');
  const std::filesystem::path menu = dir.write("menu.mnu", bytes);
  const std::optional<FileVersion> first = files.versionOf(menu.string());
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->size, 70000u);
  EXPECT_EQ(files.versionOf(menu.string()), first) << "nothing changed";

  // A byte past the first 64 KiB, the size kept, saved later (the time is
  // set, as the host's clock may not have moved since the file was made).
  writeByteAt(menu, 69000, 'y');
  std::filesystem::last_write_time(menu, std::filesystem::last_write_time(menu) + std::chrono::seconds(2));
  const std::optional<FileVersion> second = files.versionOf(menu.string());
  ASSERT_TRUE(second.has_value());
  EXPECT_NE(second, first);

  // The same bytes saved as another file and renamed over it, as editors
  // save: another file, so another version.
  const std::filesystem::path saved = dir.write("menu.new", bytes);
  std::filesystem::last_write_time(saved, std::filesystem::last_write_time(menu));
  std::filesystem::rename(saved, menu);
  EXPECT_NE(files.versionOf(menu.string()), second);

  std::filesystem::create_directory(dir.path() / "sub");
  EXPECT_EQ(files.versionOf((dir.path() / "sub").string()), std::nullopt);
  EXPECT_EQ(files.versionOf((dir.path() / "gone.mnu").string()), std::nullopt);
}

}  // namespace
}  // namespace tolva
