// Which batch menu a key's commands start, found on a drive as 4DOS finds it.
#include <gtest/gtest.h>

#include "preview/menu/menu_start.h"
#include "tests/preview/preview_support.h"

namespace tolva::preview {
namespace {

// Drive C, with host names in either case.
struct DriveC {
  testing::MemoryHost dir;
  DosDrives drives{dir.hostFiles};
  DriveC() {
    dir.write("c/main.btm", "");
    dir.write("c/games.btm", "");
    dir.write("c/games.mnu", "");
    dir.write("c/menus/Tools.MNU", "");
    dir.write("c/apps/edit.exe", "");
    dir.write("c/apps/edit.btm", "");
    dir.write("c/run.bat", "");
    drives.mount("C=" + dir.path() + "/c");
  }
};

std::vector<RunCommand> commandsOf(const std::vector<std::string>& texts) {
  std::vector<RunCommand> commands;
  for (const std::string& text : texts) {
    RunCommand command;
    command.line = 10;
    command.text = text;
    commands.push_back(std::move(command));
  }
  return commands;
}

TEST(MenuStart, TheFirstCommandThatStartsABatchMenuAndHow) {
  DriveC c;
  struct Case {
    std::vector<std::string> commands;
    bool descriptionsStandIn;
    std::size_t command;
    bool called;
    std::string dosPath;
    std::string hostEnd;  // the end of the host path of the file to run
    bool description;
    std::string folderAfter;  // the current folder then
  };
  const std::vector<Case> cases = {
      {{"games"}, false, 0, false, "c:\\games.btm", "/c/games.btm", false, "c:\\"},
      {{"games"}, true, 0, false, "c:\\games.btm", "/c/games.mnu", true, "c:\\"},
      {{"call GAMES.BTM"}, false, 0, true, "c:\\games.btm", "/c/games.btm", false, "c:\\"},
      {{"c:\\wp51\\wp.exe", "C:\\Games"}, false, 1, false, "c:\\games.btm", "/c/games.btm", false, "c:\\"},
      // Only a description is there: the program tolva writes from it, where
      // descriptions stand in.
      {{"cd menus", "call tools"}, true, 1, true, "c:\\menus\\tools.btm", "/c/menus/Tools.MNU", true,
       "c:\\menus"},
      {{"cd \\menus", "tools.btm"}, true, 1, false, "c:\\menus\\tools.btm", "/c/menus/Tools.MNU", true,
       "c:\\menus"},
      {{"run /x"}, false, 0, false, "c:\\run.bat", "/c/run.bat", false, "c:\\"},
      // 4DOS does not find gone.btm and goes on to the next command.
      {{"gone.btm", "call games"}, false, 1, true, "c:\\games.btm", "/c/games.btm", false, "c:\\"},
      // edit.exe comes before edit.btm; then the cd back, and the menu.
      {{"cd apps", "edit", "cd ..", "games"}, false, 3, false, "c:\\games.btm", "/c/games.btm", false,
       "c:\\"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.commands.back());
    c.drives.letDescriptionsStandIn(each.descriptionsStandIn);
    DosSession session = startingSession(c.drives, std::nullopt, std::nullopt);
    std::vector<Warning> warnings;
    const std::vector<RunCommand> commands = commandsOf(each.commands);
    const std::optional<MenuStart> start = nextMenuStart(c.drives, session, commands, 0, warnings);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->command, each.command);
    EXPECT_EQ(start->called, each.called);
    EXPECT_EQ(start->dosPath, each.dosPath);
    EXPECT_TRUE(start->hostPath.ends_with(each.hostEnd)) << start->hostPath;
    EXPECT_EQ(start->description, each.description);
    EXPECT_EQ(session.folderOf('C').text(), each.folderAfter);
  }
}

TEST(MenuStart, NoneWhenNoCommandStartsABatchMenu) {
  DriveC c;
  for (const std::vector<std::string>& texts : std::vector<std::vector<std::string>>{
           {"cd apps", "edit"}, {"doom.exe"}, {"echo games", "quit"}, {"call"}, {"call missing"},
           {"cd menus", "call tools"}}) {
    SCOPED_TRACE(texts.back());
    DosSession session = startingSession(c.drives, std::nullopt, std::nullopt);
    std::vector<Warning> warnings;
    EXPECT_FALSE(nextMenuStart(c.drives, session, commandsOf(texts), 0, warnings));
  }
  // A batch program that is not there is warned about at its line; other
  // programs are not.
  DosSession session = startingSession(c.drives, std::nullopt, std::nullopt);
  std::vector<Warning> warnings;
  nextMenuStart(c.drives, session, commandsOf({"doom.exe", "call missing", "gone.btm"}), 0, warnings);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].line, 10);
  EXPECT_NE(warnings[0].text.find("missing: no such program"), std::string::npos) << warnings[0].text;
  EXPECT_TRUE(warnings[1].text.starts_with("gone.btm: no such ")) << warnings[1].text;
}

TEST(MenuStart, GoesOnFromTheCommandAfterTheLastStart) {
  DriveC c;
  DosSession session = startingSession(c.drives, std::nullopt, std::nullopt);
  std::vector<Warning> warnings;
  c.drives.letDescriptionsStandIn(true);
  const std::vector<RunCommand> commands = commandsOf({"call games", "cd menus", "call tools"});
  const std::optional<MenuStart> first = nextMenuStart(c.drives, session, commands, 0, warnings);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->command, 0u);
  const std::optional<MenuStart> second =
      nextMenuStart(c.drives, session, commands, first->command + 1, warnings);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->command, 2u);
  EXPECT_EQ(second->dosPath, "c:\\menus\\tools.btm");
}

}  // namespace
}  // namespace tolva::preview
