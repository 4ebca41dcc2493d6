/*
 * Checks how a file is replaced through a temporary written beside it, how temporaries left by
 * dead runs are cleared, and how the host files built on Windows read and write whole files. A
 * temporary's name carries its target, a process id, that process's start time and a further
 * number, and the clearing goes by these to spare a run that is still alive. A replacement is
 * started, written and then committed; one destroyed before its commit leaves only the old file.
 */
#include "platform/win32_replacement.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/win32_host.h"
#include "tests/support/temp_dir.h"

namespace tolva {
namespace {

// The backslash at the end is needed because file names are appended to this directly.
std::wstring folderOf(const testing::TempDir& dir) { return dir.path().wstring() + L"\\"; }

// Cuts each wide character down to one char, which keeps a name intact only while it is plain
// ASCII.
std::string narrow(const std::wstring& wide) { return std::string(wide.begin(), wide.end()); }

TEST(Win32Replacement, RemovesOnlyTheTemporariesOfRunsThatAreGone) {
  testing::TempDir dir;
  const DWORD self = ::GetCurrentProcessId();
  const std::uint64_t started = processStartTime(self);
  ASSERT_NE(started, 0u);
  // No process has an id this large; this run's id with another start time
  // is another run that had the same id before.
  const std::wstring gone = temporaryNameFor(L"main.btm", 4000000000u, 17, 0);
  // The id is that of a running process, so only the start time, off by one, tells this name from
  // a live one.
  const std::wstring reused = temporaryNameFor(L"main.btm", self, started + 1, 0);
  const std::wstring live = temporaryNameFor(L"main.btm", self, started, 5);
  const std::wstring otherTarget = temporaryNameFor(L"work.btm", 4000000000u, 17, 0);
  for (const auto& name : {gone, reused, live, otherTarget}) dir.write(narrow(name), "left over");
  dir.write("main.btm", "the program");
  // The two removed are gone and reused. The live one belongs to this very process and the last to
  // another target; the upper-case name given here must still match temporaries made for main.btm.
  EXPECT_EQ(removeStaleTemporaries(folderOf(dir), L"MAIN.BTM"), 2);
  EXPECT_FALSE(dir.exists(narrow(gone)));
  EXPECT_FALSE(dir.exists(narrow(reused)));
  EXPECT_TRUE(dir.exists(narrow(live)));
  EXPECT_TRUE(dir.exists(narrow(otherTarget)));
  EXPECT_EQ(dir.read("main.btm"), "the program");
}

TEST(Win32Replacement, ATemporaryHeldOpenIsNeverRemoved) {
  testing::TempDir dir;
  const std::wstring gone = temporaryNameFor(L"main.btm", 4000000000u, 17, 0);
  dir.write(narrow(gone), "still written");
  const HANDLE held = ::CreateFileW((folderOf(dir) + gone).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // The owner looks dead by its id, but the handle shares nothing, so the delete fails. The count
  // covers files really removed and stays 0.
  EXPECT_EQ(removeStaleTemporaries(folderOf(dir), L"main.btm"), 0);
  ::CloseHandle(held);
  EXPECT_TRUE(dir.exists(narrow(gone)));
}

TEST(Win32Replacement, WritesBesideTheTargetAndLeavesNothingOnFailure) {
  testing::TempDir dir;
  dir.write("page.htm", "old page");
  const std::wstring hidden = (dir.path() / "page.htm").wstring();
  ASSERT_TRUE(::SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN));
  {
    ReplacementFile abandoned;
    // The attributes given at the start are those the new file must carry after the commit, so a
    // hidden page stays hidden.
    ASSERT_EQ(abandoned.start(folderOf(dir), L"page.htm", FILE_ATTRIBUTE_HIDDEN), FailureCode::kNone);
    EXPECT_TRUE(abandoned.temporaryName().starts_with(L".tolva-page.htm."));
    EXPECT_EQ(abandoned.write("never seen"), FailureCode::kNone);
  }
  // The abandoned replacement went out of scope uncommitted and took its temporary with it.
  EXPECT_EQ(dir.listing(), "page.htm\n");
  ReplacementFile replacement;
  ASSERT_EQ(replacement.start(folderOf(dir), L"page.htm", FILE_ATTRIBUTE_HIDDEN), FailureCode::kNone);
  EXPECT_EQ(replacement.write("new page"), FailureCode::kNone);
  EXPECT_EQ(replacement.commit(), FailureCode::kNone);
  EXPECT_EQ(dir.read("page.htm"), "new page");
  EXPECT_EQ(dir.listing(), "page.htm\n");
  EXPECT_NE(::GetFileAttributesW(hidden.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST(Win32HostFiles, ReadsTheStartAndReplacesWhole) {
  testing::TempDir dir;
  const auto files = makeWin32HostFiles();
  const std::string page = (dir.path() / "page.htm").string();
  EXPECT_EQ(files->writeWhole(page, "the whole page"), FailureCode::kNone);
  // The limit cuts the bytes but not the size: three bytes come back from a file of 14. With a
  // limit of 100 the same file counts as read whole.
  const HostFileRead start = files->readStart(page, 3);
  EXPECT_EQ(start.failure, FailureCode::kNone);
  EXPECT_EQ(start.bytes, "the");
  EXPECT_EQ(start.size, 14u);
  EXPECT_TRUE(files->readStart(page, 100).whole());
  EXPECT_EQ(files->identify(page), files->identify((dir.path() / "PAGE.HTM").string()));
  const HostEntry entry = files->findEntry(dir.path().string(), "PAGE.HTM");
  EXPECT_EQ(entry.kind, HostEntry::Kind::kFile);
  // The path returned has the spelling on disk, not the capitals asked for.
  EXPECT_EQ(entry.path, page);
  EXPECT_EQ(files->findEntry(dir.path().string(), "missing").kind, HostEntry::Kind::kNothing);
  // The star must be taken literally; used as a pattern it would find page.htm.
  EXPECT_EQ(files->findEntry(dir.path().string(), "p*").kind, HostEntry::Kind::kNothing);

  std::filesystem::create_directory(dir.path() / "folder");
  EXPECT_EQ(files->readStart((dir.path() / "folder").string(), 10).failure, FailureCode::kPathFileAccessError);
  EXPECT_EQ(files->readStart((dir.path() / "missing").string(), 10).failure, FailureCode::kFileNotFound);
  EXPECT_EQ(files->writeWhole((dir.path() / "folder").string(), "x"), FailureCode::kPathFileAccessError);
  EXPECT_EQ(files->writeWhole((dir.path() / "no" / "page.htm").string(), "x"), FailureCode::kPathNotFound);

  const std::wstring wide = (dir.path() / "page.htm").wstring();
  ASSERT_TRUE(::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(files->writeWhole(page, "refused"), FailureCode::kPathFileAccessError);
  ::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
  // The refused write must leave the first contents in place, and the listing shows no temporary
  // from any of the failed writes.
  EXPECT_EQ(files->readStart(page, 100).bytes, "the whole page");
  EXPECT_EQ(dir.listing(), "folder\npage.htm\n");
}

}  // namespace
}  // namespace tolva
