// What the tests of a host's file system share: each test runs inside a
// fresh folder, as tolva runs in the user's, and reads files whole through
// the file system under test.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "tests/support/temp_dir.h"

namespace tolva::testing {

class HostFileSystemTest : public ::testing::Test {
 protected:
  HostFileSystemTest() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.path()); }
  ~HostFileSystemTest() override { std::filesystem::current_path(previous_); }

  // The file system under test.
  virtual FileSystem& files() = 0;

  // The bytes of a file, read a few at a time so that reads end inside it.
  std::string readAll(std::string_view dosPath) {
    Opened<InputFile> opened = files().openForReading(dosPath);
    EXPECT_EQ(opened.failure, FailureCode::kNone) << dosPath;
    if (!opened.file) return {};
    std::string bytes;
    std::array<char, 3> buffer{};
    for (;;) {
      const ReadResult got = opened.file->read(buffer);
      EXPECT_EQ(got.failure, FailureCode::kNone);
      if (got.count == 0) return bytes;
      bytes.append(buffer.data(), got.count);
    }
  }

  FailureCode openFailure(std::string_view dosPath) { return files().openForReading(dosPath).failure; }

  // The disk seen from a folder whose path breaks DOS's name rules finds
  // names in it as DOS finds them, and still holds them to the rules.
  void expectRelativeNamesStartInTheHostFolder() {
    dir_.write("First Last/Long folder.name/MAIN.MNU", "in the folder");
    const std::unique_ptr<FileSystem> inFolder = files().fromFolder("First Last/Long folder.name");
    ASSERT_TRUE(inFolder);
    Opened<InputFile> opened = inFolder->openForReading("main.mnu");
    ASSERT_EQ(opened.failure, FailureCode::kNone);
    std::array<char, 32> buffer{};
    EXPECT_EQ(opened.file->read(buffer).count, 13u);
    EXPECT_TRUE(inFolder->identify("Main.Mnu"));
    EXPECT_EQ(inFolder->openForReading("a+b.mnu").failure, FailureCode::kBadFileName);
    EXPECT_EQ(inFolder->openForReading("gone.mnu").failure, FailureCode::kFileNotFound);
  }
  FailureCode createFailure(std::string_view dosPath) { return files().createForWriting(dosPath).failure; }

  TempDir dir_;

 private:
  std::filesystem::path previous_;
};

}  // namespace tolva::testing
