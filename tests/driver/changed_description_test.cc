// A run whose description is replaced or changed under it, on the host's own
// disk: an editor that saves by writing a new file and renaming it over the
// old one, between the passes or while the program is written, fails the run
// as a change in place does, and the old program stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "driver/run_tolva.h"
#include "platform/host_platform.h"
#include "tests/support/fake_console.h"
#include "tests/support/fake_platform.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/host_file_system_test.h"

namespace tolva {
namespace {

constexpr std::string_view kMenu =
    "white\r\nblack\r\nwhite\r\nblue\r\nyellow\r\nblue\r\n2\r\nMenu\r\nQuit\r\nquit\r\nq\r\n";
constexpr std::string_view kEditedMenu =
    "white\r\nblack\r\nwhite\r\nblue\r\nyellow\r\nblue\r\n2\r\nEdited\r\nQuit\r\nquit\r\nq\r\n";

class ChangedDescription : public testing::HostFileSystemTest {
 protected:
  FileSystem& files() override { return faulty_; }

  int run() { return runTolva(Platform{console_, faulty_}, "menu"); }

  // What an editor does on save: the new text in a file of its own, renamed
  // over the description.
  void saveByRename() {
    dir_.write("menu.new", kEditedMenu);
    std::filesystem::rename(dir_.path() / "menu.new", dir_.path() / "menu.mnu");
  }

  std::unique_ptr<HostPlatform> host_ = makeHostPlatform();
  testing::FaultyFileSystem faulty_{host_->dosFiles()};
  testing::FakeConsole console_;
};

TEST_F(ChangedDescription, ASaveByRenameOrInPlaceFailsTheRunAndKeepsTheOldProgram) {
  struct Case {
    std::string_view name;
    int opensBefore;  // the opens for reading before the change (1: the existence test), or -1
  };
  const Case cases[] = {
      {"renamed over between the passes", 2},
      {"renamed over while the program is written", -1},
      {"written in place while the program is written", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir_.write("menu.mnu", kMenu);
    dir_.write("menu.btm", "the old program");
    int opens = 0;
    faulty_.beforeOpen = [&](const std::string&) {
      if (++opens == c.opensBefore + 1) saveByRename();
    };
    faulty_.beforeCreate = [&](const std::string&) {
      if (c.opensBefore >= 0) return;
      if (c.name.starts_with("renamed")) {
        saveByRename();
      } else {
        dir_.write("menu.mnu", std::string(kMenu) + "\r\n");
      }
    };
    console_.output.clear();
    EXPECT_EQ(run(), kExitFailure);
    EXPECT_EQ(console_.output, testing::reported("Permission denied", "2630:0388"));
    EXPECT_EQ(dir_.read("menu.btm"), "the old program");
    EXPECT_EQ(dir_.listing(), "menu.btm\nmenu.mnu\n");
    EXPECT_EQ(faulty_.openCount(), 0);
  }
}

TEST_F(ChangedDescription, AnUntouchedDescriptionIsCompiled) {
  dir_.write("menu.mnu", kMenu);
  dir_.write("menu.btm", "the old program");
  EXPECT_EQ(run(), kExitNormal);
  EXPECT_EQ(console_.output, testing::banner());
  EXPECT_NE(dir_.read("menu.btm").find("Menu"), std::string::npos);
}

}  // namespace
}  // namespace tolva
