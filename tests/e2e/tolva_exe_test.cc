// tolva.exe run as a Windows user runs it, with input and output redirected:
// the worked example byte for byte, a rejection, the prompt read from a file,
// a read-only program refused, names with drive letters and the usage; and
// tolva-preview.exe answering a key and writing its page. On Windows every
// line of the console text ends in CR LF.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/help_request.h"
#include "tests/e2e/e2e_support.h"
#include "tests/generator/worked_example.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unused_drive.h"
#include "tests/support/win32_process.h"

namespace tolva::testing {
namespace {

std::string crlf(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// What tolva.exe prints, with its CR LF line ends.
std::string exeBanner(std::string_view rest = {}) { return crlf(banner(rest)); }
std::string exeReported(std::string_view what, std::string_view location) { return crlf(reported(what, location)); }

struct Case {
  std::string name;
  std::vector<std::string> files;  // name, contents, name, contents, ...
  std::vector<std::string> args;
  std::string input;
  unsigned long exitCode;
  std::string out;
  std::string listing;
  std::string program;  // what main.btm (in menus\ for the drive cases) holds after the run
};

void checkRun(const Case& c, bool readOnlyProgram = false) {
  SCOPED_TRACE(c.name);
  TempDir dir;
  for (std::size_t i = 0; i + 1 < c.files.size(); i += 2) dir.write(c.files[i], c.files[i + 1]);
  const std::wstring programPath = (dir.path() / "main.btm").wstring();
  if (readOnlyProgram) {
    ASSERT_TRUE(::SetFileAttributesW(programPath.c_str(), FILE_ATTRIBUTE_READONLY));
  }
  std::vector<std::string> args;
  // "@" stands for the folder of the run, with its drive letter.
  for (std::string arg : c.args) {
    if (!arg.empty() && arg[0] == '@') arg = dir.path().string() + arg.substr(1);
    args.push_back(arg);
  }
  const ExeRun run = runExe(builtProgram("tolva.exe"), dir.path(), args, c.input);
  if (readOnlyProgram) ::SetFileAttributesW(programPath.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(run.exitCode, c.exitCode);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(dir.listing(), c.listing);
  const bool inMenus = c.listing == "menus\n";
  EXPECT_EQ(dir.read(inMenus ? "menus/main.btm" : "main.btm"), c.program);
}

TEST(TolvaExe, RunsAsOnDos) {
  const std::string menu(kTwoChoiceMenu);
  const std::string sameKey = menu + "Again\r\nrun\r\nQ\r\n";
  const std::string prompt(kPromptText);
  const Case cases[] = {
      {"the worked example", {"main.mnu", menu}, {"main"}, "", 0, exeBanner(), "main.btm\nmain.mnu\n",
       workedExampleProgram()},
      {"an earlier program replaced", {"MAIN.MNU", menu, "MAIN.BTM", "old"}, {"Main"}, "", 0, exeBanner(),
       "MAIN.BTM\nMAIN.MNU\n", workedExampleProgram()},
      {"a rejection", {"main.mnu", sameKey, "main.btm", "old"}, {"main"}, "", 1,
       exeBanner("\nSame key used for two actions.\n\n\n" + reportText("STOP", "1F4A:00A2") + "\n"),
       "main.btm\nmain.mnu\n", "old"},
      {"the prompt read from a file", {"main.mnu", menu}, {}, "absent\r\n a,b\r\n\"main\"\r\n", 0,
       exeBanner(prompt + "absent\n" + prompt + " a,b\nRedo from start\n" + prompt + "\"main\"\n"),
       "main.btm\nmain.mnu\n", workedExampleProgram()},
      {"the end of redirected input", {}, {}, "nothing\n", 1,
       exeBanner(prompt + "nothing\n" + prompt + "\n" + reportText("Input past end of file", "1F4A:01E8") + "\n"),
       "", ""},
      {"a folder on a drive", {"menus/main.mnu", menu}, {"@\\MENUS\\MAIN"}, "", 0, exeBanner(), "menus\n",
       workedExampleProgram()},
      {"a missing drive", {}, {unusedDrive() + "\\menus\\main"}, "", 1,
       exeReported("Device unavailable", "1F4A:0274"), "", ""},
      {"a bad name", {}, {"menu?"}, "", 1, exeReported("Bad file name", "1F4A:0274"), "", ""},
      {"NUL, which Windows opens as a device", {}, {"NUL"}, "", 0, exeBanner(), "", ""},
      {"nul typed at the prompt", {}, {}, "absent\r\nNul\r\n", 0,
       exeBanner(prompt + "absent\n" + prompt + "Nul\n"), "", ""},
      {"the usage asked for as Windows programs are asked", {}, {"/?"}, "", 0, crlf(kHelpText), "", ""},
      {"the version", {}, {"--version"}, "", 0, "Tolva Version 1.0\r\n", "", ""},
  };
  for (const Case& c : cases) checkRun(c);
}

TEST(TolvaExe, ARelativeNameOnADriveIsThatDrivesFolder) {
  TempDir dir;
  dir.write("menus/main.mnu", kTwoChoiceMenu);
  const std::string drive = dir.path().string().substr(0, 2);
  const ExeRun run = runExe(builtProgram("tolva.exe"), dir.path(), {drive + "menus\\main"});
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(run.out, exeBanner());
  EXPECT_EQ(dir.read("menus/main.btm"), workedExampleProgram());
}

TEST(TolvaExe, AReadOnlyProgramIsRefusedAndKept) {
  checkRun({"a read-only program", {"main.mnu", std::string(kTwoChoiceMenu), "main.btm", "the old program"},
            {"main"}, "", 1, exeReported("Path/File access error", "2630:0040"), "main.btm\nmain.mnu\n",
            "the old program"},
           true);
}

// tolva-preview.exe: its arguments, a description compiled in memory, and a
// page written through the Windows host's files.
TEST(TolvaPreviewExe, AnswersAKeyAndWritesThePage) {
  TempDir dir;
  dir.write("main.mnu", kTwoChoiceMenu);
  const ExeRun key = runExe(builtProgram("tolva-preview.exe"), dir.path(), {"main", "--key", "E"});
  EXPECT_EQ(key.exitCode, 0u);
  EXPECT_EQ(key.out, crlf("Key E: 4DOS runs: edit letter.txt, then the batch program ends: 4DOS is back at its prompt; "
                          "the preview does not show the output of edit letter.txt\n"));
  EXPECT_EQ(dir.listing(), "main.mnu\n");

  const ExeRun page = runExe(builtProgram("tolva-preview.exe"), dir.path(), {"main.mnu", "--html", "MENU.HTM"});
  EXPECT_EQ(page.exitCode, 0u);
  EXPECT_EQ(page.out, "");
  EXPECT_TRUE(dir.read("MENU.HTM").starts_with("<!DOCTYPE html>")) << dir.read("MENU.HTM").substr(0, 40);
  EXPECT_EQ(dir.listing(), "MENU.HTM\nmain.mnu\n");
}

// A folder of its own on the second drive that the test run has (cmake/wine-run
// maps one and names it in TOLVA_TEST_DRIVE), removed afterwards.
class FolderOnSecondDrive {
 public:
  FolderOnSecondDrive() {
    const char* drive = std::getenv("TOLVA_TEST_DRIVE");
    if (drive == nullptr || *drive == '\0') return;
    drive_ = drive;
    path_ = std::filesystem::path(drive_ + "\\") / ("tolva-test-" + std::to_string(::GetCurrentProcessId()));
    std::filesystem::create_directories(path_ / "menus");
  }
  ~FolderOnSecondDrive() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  FolderOnSecondDrive(const FolderOnSecondDrive&) = delete;
  FolderOnSecondDrive& operator=(const FolderOnSecondDrive&) = delete;

  const std::string& drive() const { return drive_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::string drive_;
  std::filesystem::path path_;
};

TEST(TolvaExe, ADescriptionOnAnotherDrive) {
  const FolderOnSecondDrive folder;
  if (folder.drive().empty()) GTEST_SKIP() << "no second drive named in TOLVA_TEST_DRIVE (cmake/wine-run maps one)";
  std::ofstream(folder.path() / "menus" / "main.mnu", std::ios::binary) << kTwoChoiceMenu;
  // From a folder on C:, with the drive, the full path and upper case.
  TempDir here;
  std::string dosPath = folder.path().string().substr(2) + "\\MENUS\\MAIN";
  const ExeRun full = runExe(builtProgram("tolva.exe"), here.path(), {folder.drive() + dosPath});
  EXPECT_EQ(full.exitCode, 0u);
  EXPECT_EQ(full.out, exeBanner());
  EXPECT_EQ(readFile(folder.path() / "menus" / "main.btm"), workedExampleProgram());
  EXPECT_EQ(here.listing(), "");
  // A drive and no root: the drive's current folder, its root for a program
  // started elsewhere.
  std::filesystem::remove(folder.path() / "menus" / "main.btm");
  const std::string fromRoot = folder.path().filename().string() + "\\menus\\main";
  const ExeRun relative = runExe(builtProgram("tolva.exe"), here.path(), {folder.drive() + fromRoot});
  EXPECT_EQ(relative.exitCode, 0u);
  EXPECT_EQ(readFile(folder.path() / "menus" / "main.btm"), workedExampleProgram());
}

}  // namespace
}  // namespace tolva::testing
