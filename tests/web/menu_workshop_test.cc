// The page's menus (web/menu_workshop.h) against tolva-preview, both run
// in-process on memory disks: the same explanation of a refused description,
// the same verdict on a name, and a system whose menus live in a sub-folder
// followed key by key and as a tree as tolva-preview follows it.
#include "web/menu_workshop.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "preview/screen/cp437.h"
#include "tests/preview/preview_support.h"

namespace tolva::testing {
namespace {

// The values of a field's strings in the page's JSON, in order and
// unescaped (it escapes quotes, backslashes and control characters).
std::vector<std::string> jsonStrings(const std::string& json, const std::string& field) {
  std::vector<std::string> values;
  const std::string opening = "\"" + field + "\":\"";
  for (std::size_t at = json.find(opening); at != std::string::npos; at = json.find(opening, at)) {
    std::string value;
    for (at += opening.size(); json[at] != '"'; ++at) {
      if (json[at] != '\\') {
        value += json[at];
        continue;
      }
      const char escaped = json[++at];
      if (escaped == 'u') {
        value += static_cast<char>(std::stoi(json.substr(at + 1, 4), nullptr, 16));
        at += 4;
      } else {
        value += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped == 't' ? '\t' : escaped;
      }
    }
    values.push_back(value);
  }
  return values;
}

std::string jsonString(const std::string& json, const std::string& field) {
  const std::vector<std::string> values = jsonStrings(json, field);
  return values.empty() ? std::string() : values.front();
}

// A description as the page's editor holds it: lines ended by line feeds.
std::string editorText(const std::vector<std::string>& lines) { return dosText(lines, "\n"); }

std::vector<std::string> goodLines() {
  return {"white", "blue", "white", "blue", "yellow", "blue", "2", "Main",
          "W  Write", "wp.exe", "w", "D  Doom", "cd \\doom ^ doom", "d", "Q  Quit", "quit", "q"};
}

std::vector<std::string> replaced(std::vector<std::string> lines, std::size_t line, std::string text) {
  lines[line - 1] = std::move(text);
  return lines;
}

// tolva-preview's lines in the form editors read ("FILE:LINE:COL: error:
// ...", "FILE: error: ..."), as UTF-8.
std::vector<std::string> editorLines(const PreviewRun& run) {
  static const std::regex kEditorLine("^[^:]+(:[0-9]+:[0-9]+)?: (error|note): .*");
  std::vector<std::string> lines;
  std::istringstream all(run.out + run.err);
  for (std::string line; std::getline(all, line);) {
    if (std::regex_match(line, kEditorLine)) lines.push_back(preview::utf8OfCp437(line));
  }
  return lines;
}

TEST(PageAndPreview, ExplainARefusedDescriptionAlike) {
  struct Case {
    std::string_view what;
    std::vector<std::string> lines;
  };
  std::vector<std::string> twenty = goodLines();
  twenty.resize(8);
  for (int i = 0; i < 20; ++i) twenty.insert(twenty.end(), {"Go", "go.exe", std::string(1, static_cast<char>('a' + i))});
  std::vector<std::string> shifted = goodLines();
  shifted.erase(shifted.begin() + 12);  // choice 2's command
  std::vector<std::string> trailing = goodLines();
  trailing.emplace_back("");
  std::vector<std::string> header = goodLines();
  header.resize(8);
  const Case cases[] = {
      {"a border style of 7", replaced(goodLines(), 7, "7")},
      {"a tab before the border style", replaced(goodLines(), 7, "\t2")},
      {"a key of five characters", replaced(goodLines(), 14, "doom!")},
      {"a key used twice", replaced(goodLines(), 17, "w")},
      {"a line missing in the middle", shifted},
      {"an empty line at the end", trailing},
      {"twenty choices", twenty},
      {"no choice", header},
  };
  for (const Case& c : cases) {
    // At the root, and in a folder.
    for (const auto& [name, hostName] : {std::pair{"menu.mnu", "menu.mnu"}, {"menus\\menu.mnu", "menus/menu.mnu"}}) {
      SCOPED_TRACE(std::string(c.what) + " in " + name);
      web::MenuWorkshop page;
      page.put(name, editorText(c.lines));
      page.start(name, false);
      const std::vector<std::string> shown = jsonStrings(page.report(), "shown");

      MemoryHost host;
      host.write(hostName, page.description(name));
      const PreviewRun run = host.run({hostName});
      EXPECT_EQ(run.exitStatus, 1);
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(shown, editorLines(run));
    }
  }
  // A name tolva writes nothing for: tolva-preview's sentence.
  web::MenuWorkshop page;
  page.put("nul.mnu", editorText(goodLines()));
  page.start("nul.mnu", false);
  MemoryHost host;
  host.write("nul.mnu", dosText(goodLines()));
  const PreviewRun run = host.run({"nul.mnu"});
  EXPECT_EQ(jsonString(page.report(), "refusal"), run.out + run.err);
  EXPECT_NE(run.err, "");
}

TEST(PageAndPreview, JudgeANameAlike) {
  // The page's name, and the host's name of a file of that name.
  struct Case {
    std::string_view page;
    std::string host;
    bool taken;
  };
  const Case cases[] = {
      {"games.mnu", "games.mnu", true},
      {"GAMES.MNU", "GAMES.MNU", true},
      {"menus\\games.mnu", "menus/games.mnu", true},
      // DOS finds a device by its name, but tolva takes the name as a file's.
      {"aux.mnu", "aux.mnu", true},
      {"utilities.mnu", "utilities.mnu", false},
      {"menus\\utilities.mnu", "menus/utilities.mnu", false},
      {"g+.mnu", "g+.mnu", false},
      {"a.b.mnu", "a.b.mnu", false},
      {"ga mes.mnu", "ga mes.mnu", false},
      {"x*.mnu", "x*.mnu", false},
      {"caf\xC3\xA9.mnu", "caf\x82.mnu", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const std::string fault = web::MenuWorkshop::nameFault(c.page);
    MemoryHost host;
    host.write(c.host, dosText(goodLines()));
    const PreviewRun run = host.run({c.host, "--text"});
    const std::vector<std::string> said = editorLines(run);
    if (c.taken) {
      EXPECT_EQ(fault, "");
      EXPECT_EQ(run.exitStatus, 0);
      EXPECT_EQ(said, std::vector<std::string>());
    } else {
      ASSERT_EQ(said.size(), 1u);
      EXPECT_NE(fault, "");
      EXPECT_EQ(said[0], preview::utf8OfCp437(c.host) + ": error: " + fault + said[0].substr(said[0].rfind(" [")));
    }
  }
}

// main.mnu at the root; its sub-menus in the folder menus.
const std::vector<std::pair<std::string, std::vector<std::string>>> kSystem = {
    {"main.mnu", {"white", "blue", "white", "blue", "yellow", "blue", "2", "Main", "T  Tools", "call menus\\tools",
                  "t", "G  Games", "menus\\games", "g", "X  Exit", "quit", "x"}},
    {"menus\\tools.mnu", {"white", "black", "white", "black", "white", "black", "1", "Tools", "N  Norton",
                          "c:\\nc\\nc.exe", "n", "B  Back", "quit", "b"}},
    {"menus\\games.mnu", {"white", "black", "white", "black", "white", "black", "1", "Games", "D  Doom",
                          "cd \\doom ^ doom ^ cd \\ ^ main", "d", "M  Main", "main", "m"}},
};

TEST(PageAndPreview, FollowMenusInASubFolder) {
  web::MenuWorkshop page;
  MemoryHost host;
  for (const auto& [name, lines] : kSystem) {
    page.put(name, editorText(lines));
    std::string hostName = name;
    std::replace(hostName.begin(), hostName.end(), '\\', '/');
    host.write(hostName, dosText(lines));
  }
  EXPECT_EQ(page.description("MENUS\\TOOLS.MNU"), dosText(kSystem[1].second));

  const std::string started = page.start("main.mnu", false);
  EXPECT_EQ(jsonString(started, "menuLine"), "Menu c:\\main.btm.");
  EXPECT_EQ(jsonString(page.press("t"), "menuLine"), "Menu c:\\menus\\tools.btm, called from c:\\main.btm.");
  EXPECT_EQ(jsonString(page.press("b"), "menuLine"), "A key starts c:\\main.btm again.");
  page.press("x");
  EXPECT_EQ(jsonString(page.press("g"), "menuLine"), "Menu c:\\menus\\games.btm.");
  EXPECT_EQ(jsonString(page.press("m"), "menuLine"), "Menu c:\\main.btm.");

  // The tree from main is tolva-preview's, the sub-folder's menus in it.
  const PreviewRun tree = host.run({"main.mnu", "--tree"});
  EXPECT_EQ(tree.exitStatus, 0);
  EXPECT_NE(tree.out.find("c:\\menus\\games.btm, written from c:\\menus\\games.mnu"), std::string::npos);
  EXPECT_EQ(jsonString(page.tree(), "text"), preview::utf8OfCp437Lines(tree.out));

  // A menu of the sub-folder started on its own: its name is its path from
  // C:\, and it starts in its own folder, as after cd \menus.
  EXPECT_EQ(jsonString(page.start("menus\\games.mnu", false), "batchName"), "menus\\games.btm");
  EXPECT_TRUE(jsonString(page.tree(), "text").starts_with("c:\\menus\\games.btm, written from c:\\menus\\games.mnu\n"));

  // A folder goes when its last menu does.
  page.remove("menus\\tools.mnu");
  page.remove("menus\\games.mnu");
  EXPECT_EQ(jsonString(page.start("main.mnu", false), "menuLine"), "Menu c:\\main.btm.");
  EXPECT_EQ(jsonString(page.press("t"), "event").find("Into"), std::string::npos);
}

}  // namespace
}  // namespace tolva::testing
