// What the built tolva-preview reads and writes on the host: nothing that
// is not a regular file, and a page put in place whole, with its permission
// bits, never over the file being previewed by any name. (How much of a
// batch program it reads is in tests/preview/preview_screens_test.cc.)
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>

#include "tests/preview/preview_support.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace tolva::testing {
namespace {

const std::string kMenu = description("2", "Programs", {{"Edit a document", "edit letter.txt", "E"}});

// Nor over the other file of its pair, by any name.
TEST(PreviewFiles, PageIsNeverWrittenOverTheFileBeingPreviewedOrItsPair) {
  TempDir dir;
  dir.write("MENU.MNU", kMenu);
  ASSERT_EQ(runPiped(dir.path(), {"menu"}).exitStatus, 0);
  const std::string program = dir.read("menu.btm");
  ASSERT_EQ(::link((dir.path() / "menu.btm").c_str(), (dir.path() / "alias.html").c_str()), 0);
  ASSERT_EQ(::link((dir.path() / "MENU.MNU").c_str(), (dir.path() / "other.html").c_str()), 0);
  struct Case {
    std::string file;
    std::string page;
    std::string why;
  };
  const std::string previewed = "it is the file being previewed";
  const std::string programOf = "it is the batch program tolva writes from menu.mnu";
  const std::string descriptionOf = "it is the description menu.btm is written from";
  const Case cases[] = {
      {"menu.btm", "menu.btm", previewed},
      {"menu.btm", "./alias.html", previewed},  // the same file by another name
      {"menu", "MENU.MNU", previewed},          // the description tolva finds for menu
      {"menu", "other.html", previewed},
      {"menu", "menu.btm", programOf},
      {"menu", "./alias.html", programOf},
      {"menu", "Menu.Btm", programOf},  // one name to DOS
      {"menu.btm", "menu.mnu", descriptionOf},
      {"menu.btm", "other.html", descriptionOf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " onto " + c.page);
    const Finished run = runPipedProgram(TOLVA_PREVIEW_BINARY, dir.path(), {c.file, "--html", c.page});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "tolva-preview: will not write the page over " + c.page + ": " + c.why + "\n");
  }
  EXPECT_EQ(dir.read("MENU.MNU"), kMenu);
  EXPECT_EQ(dir.read("menu.btm"), program);
  EXPECT_EQ(dir.listing(), "MENU.MNU\nalias.html\nmenu.btm\nother.html\n");
}

TEST(PreviewFiles, PageReplacesAnOldOneWholeAndKeepsItsPermissions) {
  TempDir dir;
  dir.write("menu.mnu", kMenu);
  dir.write("page.html", std::string(200000, 'x'));
  ASSERT_EQ(::chmod((dir.path() / "page.html").c_str(), 0640), 0);
  const Finished run = runPipedProgram(TOLVA_PREVIEW_BINARY, dir.path(), {"menu", "--html", "page.html"});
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
  const Finished refused = runPipedProgram(TOLVA_PREVIEW_BINARY, dir.path(), {"menu", "--html", "page.html"});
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

// What a name leads to is looked at before anything is opened: a pipe, a
// device, a socket or a folder is refused as what it is, never opened (a
// device may do something when opened; /dev/tty without a terminal, or a
// socket, cannot be).
TEST(PreviewFiles, RefusesWhatIsNoRegularFileWithoutOpeningIt) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir.path() / "pipe.btm").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.btm");
  std::filesystem::create_symlink("/dev/tty", dir.path() / "tty.btm");
  std::filesystem::create_directory(dir.path() / "folder.btm");
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (dir.path() / "socket.btm").string();
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  for (const std::string file : {"pipe.btm", "zero.btm", "tty.btm", "folder.btm", "socket.btm"}) {
    for (const std::string mode : {"--text", "--to-description"}) {
      SCOPED_TRACE(file + " " + mode);
      const std::vector<std::string> args =
          mode == "--text" ? std::vector<std::string>{file, mode} : std::vector<std::string>{mode, "out.mnu", file};
      // With no terminal to be had, as from a job started by cron.
      const Finished run = runPipedProgram(TOLVA_PREVIEW_BINARY, dir.path(), args, "", [] { ::setsid(); });
      EXPECT_EQ(run.exitStatus, 1);
      EXPECT_EQ(run.err, "tolva-preview: cannot read " + file + ": Path/File access error\n");
    }
  }
  ::close(listening);
  EXPECT_FALSE(dir.exists("out.mnu"));
}

}  // namespace
}  // namespace tolva::testing
