// What tolva-preview reads and writes: FILE as the one argument it is, no
// more of a batch program than 4DOS would take, nothing that is not a
// regular file, and a page put in place whole, never over the file being
// previewed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/preview/preview_binary.h"
#include "tests/preview/preview_support.h"
#include "tests/support/temp_dir.h"

namespace tolva::testing {
namespace {

const std::string kMenu = description("2", "Programs", {{"Edit a document", "edit letter.txt", "E"}});

// A folder of the host, blanks and long names in it, is no DOS name: only
// the name that becomes the DOS name is held to DOS's rules, and where it
// breaks one the preview says which.
TEST(PreviewFiles, FileIsOneArgumentAndOnlyItsNameIsADosName) {
  TempDir dir;
  dir.write("my menus/Long folder name.d/Main.mnu", kMenu);
  dir.write("my menus/a b.mnu", kMenu);
  dir.write("my menus/abcdefghi.mnu", kMenu);
  for (const std::string file : {"my menus/Long folder name.d/main", "my menus/Long folder name.d/MAIN.MNU"}) {
    SCOPED_TRACE(file);
    const Finished run = runPreview(dir.path(), {file, "--keys"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("4DOS runs: edit letter.txt"), std::string::npos) << run.out;
  }
  // The name itself is held to the rules, and the explanation names FILE.
  const Finished blank = runPreview(dir.path(), {"my menus/a b.mnu"});
  EXPECT_EQ(blank.exitStatus, 1);
  EXPECT_NE(blank.err.find("\nmy menus/a b.mnu: error: the name holds a blank"), std::string::npos) << blank.err;
  const Finished longName = runPreview(dir.path(), {"my menus/abcdefghi.mnu"});
  EXPECT_EQ(longName.exitStatus, 1);
  EXPECT_NE(longName.err.find("Bad file name in line 0"), std::string::npos) << longName.err;
  EXPECT_NE(longName.err.find("\nmy menus/abcdefghi.mnu: error: \"abcdefghi.mnu\" has 9 characters before its dot"),
            std::string::npos)
      << longName.err;
}

TEST(PreviewFiles, PageIsNeverWrittenOverTheFileBeingPreviewed) {
  TempDir dir;
  dir.write("MENU.MNU", kMenu);
  ASSERT_EQ(runPiped(dir.path(), {"menu"}).exitStatus, 0);
  const std::string program = dir.read("menu.btm");
  ASSERT_EQ(::link((dir.path() / "menu.btm").c_str(), (dir.path() / "alias.html").c_str()), 0);
  struct Case {
    std::string file;
    std::string page;
  };
  const Case cases[] = {
      {"menu.btm", "menu.btm"},
      {"menu.btm", "./alias.html"},  // the same file by another name
      {"menu", "MENU.MNU"},          // the description tolva finds for menu
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " onto " + c.page);
    const Finished run = runPreview(dir.path(), {c.file, "--html", c.page});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "tolva-preview: will not write the page over " + c.page + ": it is the file being previewed\n");
  }
  EXPECT_EQ(dir.read("MENU.MNU"), kMenu);
  EXPECT_EQ(dir.read("menu.btm"), program);
  EXPECT_EQ(dir.listing(), "MENU.MNU\nalias.html\nmenu.btm\n");
}

TEST(PreviewFiles, PageReplacesAnOldOneWholeAndKeepsItsPermissions) {
  TempDir dir;
  dir.write("menu.mnu", kMenu);
  dir.write("page.html", std::string(200000, 'x'));
  ASSERT_EQ(::chmod((dir.path() / "page.html").c_str(), 0640), 0);
  const Finished run = runPreview(dir.path(), {"menu", "--html", "page.html"});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  const std::string page = dir.read("page.html");
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>")) << page.substr(0, 40);
  EXPECT_TRUE(page.ends_with("</html>\n"));
  struct stat info {};
  ASSERT_EQ(::stat((dir.path() / "page.html").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.listing(), "menu.mnu\npage.html\n");

  // A read-only page stays as it is.
  ASSERT_EQ(::chmod((dir.path() / "page.html").c_str(), 0444), 0);
  const Finished refused = runPreview(dir.path(), {"menu", "--html", "page.html"});
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(refused.err, "tolva-preview: cannot write page.html: Path/File access error\n");
  EXPECT_EQ(dir.read("page.html"), page);
  EXPECT_EQ(dir.listing(), "menu.mnu\npage.html\n");
}

TEST(PreviewFiles, PageOnAFullDiskLeavesTheOldOne) {
  TempDir dir;
  dir.write("menu.mnu", kMenu);
  dir.write("page.html", "the old page");
  // A file-size limit of 1000 bytes stands for a disk that fills up.
  const Finished run = runPipedProgram(TOLVA_PREVIEW_BINARY, dir.path(), {"menu", "--html", "page.html"}, {}, [] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  });
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "tolva-preview: cannot write page.html: Disk full\n");
  EXPECT_EQ(dir.read("page.html"), "the old page");
  EXPECT_EQ(dir.listing(), "menu.mnu\npage.html\n");
}

// 4DOS refuses a batch program of 64K bytes or more; the preview reads at
// most 65536 bytes of one, and of one it compiles keeps no more, and says so.
TEST(PreviewFiles, ReadsNoMoreThan4DosTakesAndSaysHowLargeTheProgramIs) {
  TempDir dir;
  const std::string start = ":menulabel\r\n   cls white on black\r\n";
  struct Case {
    std::size_t size;
    std::string warning;  // empty: none
  };
  const Case cases[] = {
      {65535, ""},
      {65536, "big.btm: warning: the batch program is 65536 bytes, and 4DOS refuses one of 64K (65536) bytes or more with "
              "\"Out of memory\""},
      {1000000, "big.btm: warning: the batch program is 1000000 bytes, and 4DOS refuses one of 64K (65536) bytes or more "
                "with \"Out of memory\"; only its first 65536 bytes were read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    dir.write("big.btm", start + std::string(c.size - start.size() - 2, 'r') + "\r\n");
    const Finished run = runPreview(dir.path(), {"big.btm", "--text"});
    EXPECT_EQ(run.exitStatus, 0);
    const bool warned = run.err.find(c.warning + "\n") != std::string::npos;
    EXPECT_TRUE(c.warning.empty() ? run.err.find("big.btm: warning") == std::string::npos : warned) << run.err;
  }

  // A description whose program is larger: the size is that of the program
  // tolva writes.
  dir.write("long.mnu", description("2", std::string(300000, 'T'), {{"Go", "go.exe", "g"}}));
  ASSERT_EQ(runPiped(dir.path(), {"long"}).exitStatus, 0);
  const std::string size = std::to_string(std::filesystem::file_size(dir.path() / "long.btm"));
  const Finished compiled = runPreview(dir.path(), {"long", "--text"});
  EXPECT_EQ(compiled.exitStatus, 0);
  EXPECT_NE(compiled.err.find("long.mnu: warning: the batch program is " + size +
                              " bytes, and 4DOS refuses one of 64K (65536) bytes or more with \"Out of memory\"; "
                              "only its first 65536 bytes were read\n"),
            std::string::npos)
      << compiled.err;
}

TEST(PreviewFiles, RefusesWhatIsNoRegularFileWithoutWaiting) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir.path() / "pipe.btm").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.btm");
  std::filesystem::create_directory(dir.path() / "folder.btm");
  for (const std::string file : {"pipe.btm", "zero.btm", "folder.btm"}) {
    SCOPED_TRACE(file);
    const Finished run = runPreview(dir.path(), {file, "--text"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "tolva-preview: cannot read " + file + ": Path/File access error\n");
  }
}

}  // namespace
}  // namespace tolva::testing
