/*
 * Runs the Windows file system on real files in a temporary folder and checks how it reads DOS
 * names, which code each refusal gives, how output replaces a target, and how open files are read
 * and told apart. The tests put files straight into the folder, reach them by relative names
 * through the file system, and then look at the folder again for what changed. An open or create
 * gives a failure code together with the file, and the code has to be kNone before the file is
 * used. Output counts only after a commit; a writer dropped earlier must leave the folder as it
 * was.
 */
#include "platform/win32_host.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <filesystem>

#include "tests/support/host_file_system_test.h"
#include "tests/support/unused_drive.h"

namespace tolva {
namespace {

class Win32FileSystemTest : public testing::HostFileSystemTest {
 protected:
  // Code written against the base class reaches the Windows implementation through this override.
  FileSystem& files() override { return *files_; }

  // Opens a file as another program would that shares it with no one.
  HANDLE holdUnshared(std::string_view name) {
    const std::wstring path = (dir_.path() / name).wstring();
    // Share mode 0 makes a later open for reading or writing fail with a sharing violation until
    // this handle is closed. OPEN_EXISTING needs the file to be there already, otherwise
    // INVALID_HANDLE_VALUE comes back. The caller owns the handle and closes it.
    return ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  }

  // The drive of the temporary folder, as "c:".
  std::string driveOfDir() const { return dir_.path().string().substr(0, 2); }

  // gtest builds a new fixture object for each test, so no test sees another's open files. The
  // folder is inherited from the base, so this member is destroyed before the base's own.
  std::unique_ptr<FileSystem> files_ = makeWin32FileSystem();
};

TEST_F(Win32FileSystemTest, ResolvesNamesAsDosDoes) {
  dir_.write("MAIN.MNU", "upper");
  dir_.write("Menus/Work.mnu", "work");
  dir_.write("plain", "no extension");
  // Letter case is ignored, either slash separates folders, and dot, dot-dot and doubled
  // separators fold away before the file is looked up.
  EXPECT_EQ(readAll("main.mnu"), "upper");
  EXPECT_EQ(readAll("menus\\WORK.MNU"), "work");
  EXPECT_EQ(readAll("./menus/../menus/work.mnu"), "work");
  EXPECT_EQ(readAll("menus\\\\work.mnu"), "work");
  // A dot at the end stands for an empty extension, so this name finds the file stored without a
  // dot.
  EXPECT_EQ(readAll("plain."), "no extension");
  EXPECT_EQ(readAll("PLAIN."), "no extension");
}

TEST_F(Win32FileSystemTest, ADriveLetterNamesARealDrive) {
  dir_.write("menus/main.mnu", "on the drive");
  const std::string drive = driveOfDir();
  const std::string fromRoot = (dir_.path() / "menus" / "main.mnu").string();
  ASSERT_EQ(fromRoot.substr(0, 2), drive);
  EXPECT_EQ(readAll(fromRoot), "on the drive");
  // A drive without a folder is that drive's current folder: this one.
  EXPECT_EQ(readAll(drive + "menus\\main.mnu"), "on the drive");
  const std::string missing = testing::unusedDrive();
  ASSERT_FALSE(missing.empty());
  // The drive is judged before the folder: the second name also has a folder that cannot exist
  // there, yet the answer is kDeviceUnavailable and not kPathNotFound.
  EXPECT_EQ(openFailure(missing + "main.mnu"), FailureCode::kDeviceUnavailable);
  EXPECT_EQ(openFailure(missing + "\\menus\\main.mnu"), FailureCode::kDeviceUnavailable);
  EXPECT_EQ(createFailure(missing + "main.btm"), FailureCode::kDeviceUnavailable);
}

// Seen from a host folder, which no DOS name rule holds, relative names
// start there and are still DOS names.
TEST_F(Win32FileSystemTest, RelativeNamesStartInTheHostFolderGiven) { expectRelativeNamesStartInTheHostFolder(); }

TEST_F(Win32FileSystemTest, MapsRefusalsToCodes) {
  dir_.write("file.mnu", "x");
  std::filesystem::create_directory(dir_.path() / "sub.mnu");
  struct Case {
    std::string_view path;
    FailureCode want;
  };
  // The path decides between near cases: a missing file in a good folder is kFileNotFound, while a
  // missing folder, or a file used as a folder, is kPathNotFound. A folder opened as a file is an
  // access error. "toolongname" has 11 characters where a DOS name allows 8, so it is refused as a
  // name and never looked for.
  const Case cases[] = {
      {"missing.mnu", FailureCode::kFileNotFound},
      {"", FailureCode::kFileNotFound},
      {"nodir\\missing.mnu", FailureCode::kPathNotFound},
      {"file.mnu\\x.mnu", FailureCode::kPathNotFound},
      {"sub.mnu", FailureCode::kPathFileAccessError},
      {"fi*e.mnu", FailureCode::kBadFileName},
      {"toolongname.mnu", FailureCode::kBadFileName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(openFailure(c.path), c.want);
  }
}

TEST_F(Win32FileSystemTest, TheNulDeviceReadsAsAnEmptyFile) {
  for (const char* name : {"nul", "NUL", ".\\Nul"}) {
    SCOPED_TRACE(name);
    Opened<InputFile> opened = files_->openForReading(name);
    ASSERT_EQ(opened.failure, FailureCode::kNone);
    std::array<char, 8> buffer{};
    // The first read already reports the end: a count of 0 with no bytes before it.
    EXPECT_EQ(opened.file->read(buffer).count, 0u);
    EXPECT_EQ(opened.file->version().failure, FailureCode::kNone);
  }
  // An empty listing shows that the name reached the device and made no file called nul in the
  // folder.
  EXPECT_EQ(dir_.listing(), "");
}

TEST_F(Win32FileSystemTest, AFileHeldByAnotherProgramIsPermissionDenied) {
  dir_.write("held.mnu", "x");
  dir_.write("held.btm", "old");
  const HANDLE description = holdUnshared("held.mnu");
  const HANDLE program = holdUnshared("held.btm");
  ASSERT_NE(description, INVALID_HANDLE_VALUE);
  ASSERT_NE(program, INVALID_HANDLE_VALUE);
  EXPECT_EQ(openFailure("held.mnu"), FailureCode::kPermissionDenied);
  EXPECT_EQ(createFailure("held.btm"), FailureCode::kPermissionDenied);
  ::CloseHandle(description);
  ::CloseHandle(program);
  // The handles have to be closed first, since the test's own read would be refused too. The
  // refused create must have left neither changed bytes nor a temporary file.
  EXPECT_EQ(dir_.read("held.btm"), "old");
  EXPECT_EQ(dir_.listing(), "held.btm\nheld.mnu\n");
}

TEST_F(Win32FileSystemTest, OutputReplacesTheTargetOnlyWhenCommitted) {
  dir_.write("MAIN.BTM", "old contents, longer than the new");
  {
    // Leaving the block destroys the writer without a commit, which must discard what was written
    // and remove its unfinished file.
    Opened<OutputFile> out = files_->createForWriting("main.btm");
    ASSERT_EQ(out.failure, FailureCode::kNone);
    EXPECT_EQ(out.file->write("abandoned"), FailureCode::kNone);
  }
  EXPECT_EQ(dir_.read("MAIN.BTM"), "old contents, longer than the new");
  EXPECT_EQ(dir_.listing(), "MAIN.BTM\n");

  Opened<OutputFile> out = files_->createForWriting("main.btm");
  ASSERT_EQ(out.failure, FailureCode::kNone);
  EXPECT_EQ(out.file->write("new"), FailureCode::kNone);
  // A second write appends to the first, so 3 + 70000 = 70003 bytes are expected under the name
  // after the commit.
  EXPECT_EQ(out.file->write(std::string(70000, 'x')), FailureCode::kNone);
  // Nothing is seen under the name before the commit.
  EXPECT_EQ(dir_.read("MAIN.BTM"), "old contents, longer than the new");
  EXPECT_EQ(out.file->commit(), FailureCode::kNone);
  out.file.reset();
  EXPECT_EQ(dir_.read("MAIN.BTM"), "new" + std::string(70000, 'x'));
  // The replaced file keeps the name it had.
  EXPECT_EQ(dir_.listing(), "MAIN.BTM\n");

  // A target that does not exist yet appears at the commit, even when nothing was written to it.
  Opened<OutputFile> fresh = files_->createForWriting("menus.btm");
  ASSERT_EQ(fresh.failure, FailureCode::kNone);
  EXPECT_EQ(fresh.file->commit(), FailureCode::kNone);
  fresh.file.reset();
  EXPECT_EQ(dir_.listing(), "MAIN.BTM\nmenus.btm\n");
}

TEST_F(Win32FileSystemTest, TwoRunsWriteTheSameProgramWithoutMeeting) {
  Opened<OutputFile> first = files_->createForWriting("main.btm");
  // The second run is only another object in the same process, so the process id alone cannot keep
  // the two unfinished files apart.
  std::unique_ptr<FileSystem> otherRun = makeWin32FileSystem();
  Opened<OutputFile> second = otherRun->createForWriting("main.btm");
  ASSERT_EQ(first.failure, FailureCode::kNone);
  ASSERT_EQ(second.failure, FailureCode::kNone);
  EXPECT_EQ(first.file->write("first"), FailureCode::kNone);
  EXPECT_EQ(second.file->write("second"), FailureCode::kNone);
  EXPECT_EQ(first.file->commit(), FailureCode::kNone);
  EXPECT_EQ(second.file->commit(), FailureCode::kNone);
  first.file.reset();
  second.file.reset();
  // The later commit wins whole: the file holds its bytes alone, and neither run leaves a
  // temporary behind.
  EXPECT_EQ(dir_.read("main.btm"), "second");
  EXPECT_EQ(dir_.listing(), "main.btm\n");
}

TEST_F(Win32FileSystemTest, RefusesTargetsThatCannotBeReplaced) {
  dir_.write("open.btm", "the description");
  dir_.write("ro.btm", "read-only");
  std::filesystem::create_directory(dir_.path() / "dir.btm");
  const std::wstring readOnly = (dir_.path() / "ro.btm").wstring();
  ASSERT_TRUE(::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
  // This reader stays open through the loop below, and it is what makes both spellings of open.btm
  // come back as kFileAlreadyOpen. A file held by another program gives kPermissionDenied instead.
  Opened<InputFile> description = files_->openForReading("open.btm");
  ASSERT_EQ(description.failure, FailureCode::kNone);
  struct Case {
    std::string_view path;
    FailureCode want;
  };
  // An empty name is kPathNotFound here, though opening it for reading gives kFileNotFound.
  const Case cases[] = {
      {"OPEN.BTM", FailureCode::kFileAlreadyOpen},
      {".\\open.btm", FailureCode::kFileAlreadyOpen},
      {"ro.btm", FailureCode::kPathFileAccessError},
      {"dir.btm", FailureCode::kPathFileAccessError},
      {"nodir\\x.btm", FailureCode::kPathNotFound},
      {"", FailureCode::kPathNotFound},
      {"x?.btm", FailureCode::kBadFileName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(createFailure(c.path), c.want);
  }
  // With the reader gone the same target is accepted, so the refusal came from the open file and
  // not from the name.
  description.file.reset();
  EXPECT_EQ(createFailure("open.btm"), FailureCode::kNone);
  ::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(dir_.read("ro.btm"), "read-only");
  EXPECT_EQ(dir_.listing(), "dir.btm\nopen.btm\nro.btm\n");
}

}  // namespace
}  // namespace tolva

namespace tolva {
namespace {

TEST_F(Win32FileSystemTest, PositionedReadsLeaveTheForwardReadWhereItWas) {
  dir_.write("main.mnu", "0123456789");
  Opened<InputFile> opened = files_->openForReading("main.mnu");
  ASSERT_EQ(opened.failure, FailureCode::kNone);
  std::array<char, 4> buffer{};
  ASSERT_EQ(opened.file->read(buffer).count, 4u);
  // Ten bytes less the offset 7 leaves three, so the count is shorter than the buffer.
  EXPECT_EQ(opened.file->readAt(7, buffer).count, 3u);
  EXPECT_EQ(std::string(buffer.data(), 3), "789");
  // Reading exactly at the end, or far past it at an offset that needs more than 32 bits, is no
  // failure.
  EXPECT_EQ(opened.file->readAt(10, buffer).count, 0u);
  EXPECT_EQ(opened.file->readAt(1ull << 40, buffer).failure, FailureCode::kNone);
  // The first read stopped at offset 4, and the positioned reads in between must not move that
  // place.
  ASSERT_EQ(opened.file->read(buffer).count, 4u);
  EXPECT_EQ(std::string(buffer.data(), 4), "4567");
}

TEST_F(Win32FileSystemTest, VersionsAndIdentitiesTellFilesApart) {
  dir_.write("main.mnu", "first");
  // Same bytes, other file: an identity has to come from the file itself and not from what it
  // holds.
  dir_.write("other.mnu", "first");
  Opened<InputFile> opened = files_->openForReading("main.mnu");
  ASSERT_EQ(opened.failure, FailureCode::kNone);
  const VersionResult before = opened.file->version();
  ASSERT_EQ(before.failure, FailureCode::kNone);
  EXPECT_EQ(before.version.size, 5u);
  EXPECT_EQ(opened.file->version().version, before.version);

  const std::optional<FileIdentity> main = files_->identify("main.mnu");
  ASSERT_TRUE(main.has_value());
  EXPECT_EQ(files_->identify(".\\MAIN.MNU"), main);
  EXPECT_EQ(files_->identify(driveOfDir() + "main.mnu"), main);
  EXPECT_NE(files_->identify("other.mnu"), main);
  EXPECT_EQ(files_->identify("missing.mnu"), std::nullopt);
  EXPECT_EQ(files_->identify("bad*.mnu"), std::nullopt);
  opened.file.reset();

  // Others may not write the file while it is open for reading; once it is
  // closed and written, its version differs.
  Opened<InputFile> again = files_->openForReading("main.mnu");
  const FileVersion old = again.file->version().version;
  again.file.reset();
  // The size alone goes from 5 to 14 bytes, so the versions differ even if both writes get the
  // same time stamp.
  dir_.write("main.mnu", "second, longer");
  Opened<InputFile> changed = files_->openForReading("main.mnu");
  EXPECT_NE(changed.file->version().version, old);
}

}  // namespace
}  // namespace tolva
