// The key table, --key and the warnings tell one story. For every fixture
// menu (and the shipped demo): each key press the table lists, pressed by
// the name the table shows, makes --key say what the table says, with the
// same warnings as the table; every key the warnings call unreachable is
// marked so in the table, and the other way round.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "preview/batch/key_names.h"
#include "preview/machine/key_press_run.h"
#include "preview/menu/choice_model.h"
#include "preview/menu/key_table.h"
#include "tests/preview/preview_support.h"

namespace tolva::testing {
namespace {

struct Row {
  int line = 0;
  std::string pressedAs;
  std::string runs;
};

// The code points of a UTF-8 line, each as its own UTF-8 text, so that the
// table's columns can be cut where the header puts them.
std::vector<std::string> characters(const std::string& line) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < line.size();) {
    std::size_t length = 1;
    const auto byte = static_cast<unsigned char>(line[at]);
    if (byte >= 0xF0) length = 4;
    else if (byte >= 0xE0) length = 3;
    else if (byte >= 0xC0) length = 2;
    out.push_back(line.substr(at, length));
    at += length;
  }
  return out;
}

std::string column(const std::vector<std::string>& chars, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < std::min(to, chars.size()); ++i) text += chars[i];
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<Row> parseTable(const std::string& text) {
  std::vector<Row> rows;
  std::istringstream lines(text);
  std::string header;
  std::getline(lines, header);
  const std::size_t pressed = header.find("Pressed as");
  const std::size_t runs = header.find("Runs");
  EXPECT_NE(pressed, std::string::npos) << text;
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> chars = characters(line);
    Row row;
    const std::string number = column(chars, 0, 4);
    row.line = number.empty() ? 0 : std::stoi(number);
    row.pressedAs = column(chars, pressed, runs);
    row.runs = column(chars, runs, chars.size());
    rows.push_back(row);
  }
  return rows;
}

// The names of the key presses a row lists.
std::vector<std::string> pressNames(const Row& row) {
  if (row.pressedAs.starts_with("never")) return {};
  if (const std::size_t such = row.pressedAs.find(", such as "); such != std::string::npos) {
    return {row.pressedAs.substr(such + 10)};
  }
  std::vector<std::string> names;
  std::size_t at = 0;
  for (std::size_t comma; (comma = row.pressedAs.find(", ", at)) != std::string::npos; at = comma + 2) {
    names.push_back(row.pressedAs.substr(at, comma - at));
  }
  names.push_back(row.pressedAs.substr(at));
  return names;
}

std::vector<std::filesystem::path> fixtureMenus() {
  std::vector<std::filesystem::path> menus = {std::filesystem::path(TOLVA_SOURCE_DIR) / "examples" / "demo.mnu"};
  for (const auto& entry : std::filesystem::directory_iterator(TOLVA_SOURCE_DIR "/tests/preview/menus")) {
    menus.push_back(entry.path());
  }
  std::sort(menus.begin(), menus.end());
  return menus;
}

TEST(KeyTableAgreement, EveryListedPressDoesWhatTheTableSaysAndUnreachableKeysAreMarked) {
  const std::vector<std::filesystem::path> menus = fixtureMenus();
  ASSERT_GE(menus.size(), 6u);
  for (const std::filesystem::path& menu : menus) {
    SCOPED_TRACE(menu.filename().string());
    MemoryHost dir;
    dir.copy(menu.parent_path());
    const std::string file = menu.filename().string();
    const PreviewRun table = dir.run({file, "--keys"});
    ASSERT_EQ(table.exitStatus, 0) << table.err;
    const std::vector<Row> rows = parseTable(table.out);
    ASSERT_FALSE(rows.empty());

    std::set<int> neverLines;
    for (const Row& row : rows) {
      if (row.pressedAs.starts_with("never")) neverLines.insert(row.line);
      for (const std::string& name : pressNames(row)) {
        SCOPED_TRACE(name);
        const PreviewRun pressed = dir.run({file, "--key", name});
        EXPECT_EQ(pressed.exitStatus, 0) << pressed.err;
        // --key goes on to say what the screen leaves out, and that it is
        // the screen at a pause, which the table does not.
        std::string report = pressed.out.substr(0, pressed.out.find('\n'));
        for (const char* said : {"; the preview does not show the output of ", "; the screen is 4DOS's at the pause"}) {
          report = report.substr(0, report.find(said));
        }
        EXPECT_EQ(report, "Key " + name + ": " + row.runs);
        // What a key runs is warned of whichever key is asked about.
        EXPECT_EQ(pressed.err, table.err);
      }
    }

    // The warnings ("FILE:LINE:COL: warning: ...") name the same lines as
    // the table's column of lines.
    std::set<int> warnedLines;
    std::istringstream warnings(table.err);
    for (std::string line; std::getline(warnings, line);) {
      if (line.find(": warning: ") == std::string::npos || line.find("can never be chosen") == std::string::npos) continue;
      warnedLines.insert(std::stoi(line.substr(line.find(':') + 1)));
    }
    EXPECT_EQ(warnedLines, neverLines);
  }
}

// The faults the table and --key once had, each on its fixture.
TEST(KeyTableAgreement, EchoIsRunAndABareClsDrawsTheMenuAgain) {
  MemoryHost dir;
  dir.copy(TOLVA_SOURCE_DIR "/tests/preview/menus");
  EXPECT_EQ(dir.run({"echo.mnu", "--key", "h"}).out,
            "Key h: 4DOS runs: echo Hello ^ pause (4DOS waits for any key at the pause), then the batch program ends: "
            "4DOS is back at its prompt; the screen is 4DOS's at the pause, where a further --key goes on\n");
  EXPECT_TRUE(dir.run({"echo.mnu", "--key", "p"}).out.starts_with("Key p: 4DOS runs: echo"));
  // PATH is the DOS machine's: what 4DOS echoes is its value, which the preview cannot know.
  const PreviewRun path = dir.run({"echo.mnu", "--key", "p"});
  EXPECT_EQ(path.out, "Key p: 4DOS runs: echo %PATH%, then the batch program ends: 4DOS is back at its prompt; the "
                      "preview does not show the output of echo %PATH%\n");
  EXPECT_EQ(path.err,
            "echo.mnu:10:1: warning: the text \"%PATH%\" shows the variable PATH: 4DOS puts its value there when the DOS "
            "machine's environment has one (PATH and COMSPEC always do), else nothing; the preview cannot know it and "
            "shows \"\" (write %% for a percent sign meant as text) [dos-value]\n");
  EXPECT_EQ(dir.run({"barecls.btm", "--key", "x"}).out, "Key x: 4DOS beeps and draws the menu again\n");
  // A goto to a label the program does not have (the menu's is menulabel) ends it.
  EXPECT_EQ(dir.run({"golabel.mnu", "--key", "m"}).out,
            "Key m: 4DOS finds no label \"menu\" and the batch program ends: 4DOS is back at its prompt\n");
  EXPECT_EQ(dir.run({"golabel.mnu", "--key", "e"}).out,
            "Key e: 4DOS runs: echo Hello, then finds no label \"menu\" and the batch program ends: 4DOS is back at its prompt\n");
  // A cls that 4DOS refuses ("light gray") still leads to the menu drawn again, over the old screen.
  EXPECT_EQ(dir.run({"greycls.mnu", "--key", "x"}).out, "Key x: 4DOS beeps and draws the menu again\n");
  // A key written @059 is not F1, and F1 written as two letters is not the function key.
  EXPECT_EQ(dir.run({"keys.mnu", "--key", "F1"}).out,
            "Key F1: 4DOS runs: f1.exe, then the batch program ends: 4DOS is back at its prompt; the preview does not "
            "show the output of f1.exe\n");
  const PreviewRun zero = dir.run({"keys.mnu", "--key", "@059"});
  EXPECT_EQ(zero.exitStatus, 1);
  EXPECT_EQ(zero.err, "tolva-preview: no key press gives @059: F1 is stored as @59, without leading zeros: write @59\n");
  const PreviewRun one = dir.run({"keys.mnu", "--key", "@1"});
  EXPECT_EQ(one.exitStatus, 1);
  EXPECT_NE(one.err.find("4DOS stores Esc as the character 27"), std::string::npos);
  EXPECT_EQ(dir.run({"keys.mnu", "--key", "@200"}).exitStatus, 1);
}

TEST(KeyTableAgreement, AChainTooLongToReadWholeIsSaidToBeSo) {
  // 120 key tests: the table lists the first 100 and the INKEY's line says the rest are not read.
  std::string program = "cls\r\ninkey %%k\r\n";
  for (int i = 0; i < 120; ++i) {
    program += std::string(i == 0 ? "iff" : "elseiff") + " \"%k\" == \"k" + std::to_string(i) + "\" then\r\n  run" +
               std::to_string(i) + "\r\n";
  }
  program += "endiff\r\n";
  MemoryHost dir;
  dir.write("long.btm", program);
  const PreviewRun run = dir.run({"long.btm", "--keys"});
  EXPECT_EQ(run.exitStatus, 0);
  const std::vector<Row> rows = parseTable(run.out);
  ASSERT_EQ(rows.size(), 101u) << run.out;
  EXPECT_EQ(rows[99].line, 3 + 2 * 99);
  EXPECT_NE(run.err.find("long.btm:2:1: warning: the preview reads only the first choices of this INKEY"),
            std::string::npos)
      << run.err;
}

TEST(KeyTableAgreement, ThePageListsTheSameRowsAsTheText) {
  MemoryHost dir;
  dir.copy(TOLVA_SOURCE_DIR "/tests/preview/menus");
  const PreviewRun table = dir.run({"keys.mnu", "--keys"});
  const std::vector<Row> rows = parseTable(table.out);
  const PreviewRun html = dir.run({"keys.mnu", "--html", "keys.html"});
  ASSERT_EQ(html.exitStatus, 0) << html.err;
  const std::string text = dir.read("keys.html");
  const std::string keys = text.substr(text.find("<section id=\"keys\">"));
  std::size_t count = 0;
  for (std::size_t at = 0; (at = keys.find("<tr><td>", at)) != std::string::npos; ++at) ++count;
  EXPECT_EQ(count, rows.size());
  // The key with a blank inside and the Tab key have their rows, as everywhere else.
  EXPECT_NE(keys.find("<td>&quot;x y&quot;</td><td>never: no key press gives it</td>"), std::string::npos);
  EXPECT_NE(keys.find("<td>Tab</td><td>4DOS runs: tab.exe, then the batch program ends: 4DOS is back at its prompt</td>"), std::string::npos);
}

}  // namespace
}  // namespace tolva::testing

namespace tolva::preview {
namespace {

// The same agreement in-process over many programs made of the pieces
// menus are made of, a key's own value shown by some of them: every key
// press a row lists, pressed on a fresh run of the program, is described
// as the row describes it. (Random but seeded: every run checks the same
// programs.)
TEST(KeyTableAgreement, RowsAndPressesAgreeOnManyPrograms) {
  const std::vector<std::string> pieces = {
      "cls", ":top", "goto top", "inkey %%k", "inkey /K\"ab[F1]\" %%k", "iff \"%k\" == \"a\" then",
      "elseiff \"%k\" == \"A\" then", "elseiff %k == @59 then", "elseiff \"%k\" gt \"m\" then",
      "elseiff \"%k\" eqc \"b\" then", "else", "endiff", "echo %k", "set k=x", "beep", "quit", "prog.exe",
      "scrput 3 3 white on blue Hi", "iff \"%k\" == \"1\" then", "elseiff %k == 01 then"};
  std::uint32_t seed = 12345;
  const auto next = [&](std::uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % below;
  };
  std::size_t pressesChecked = 0;
  for (int program = 0; program < 200; ++program) {
    std::string text = "inkey %%k\r\n";
    const std::uint32_t count = 1 + next(25);
    for (std::uint32_t i = 0; i < count; ++i) text += pieces[next(static_cast<std::uint32_t>(pieces.size()))] + "\r\n";
    SCOPED_TRACE(text);
    KeyPressRun waiting(text, "c:\\t.btm");
    if (!waiting.runToKeyWait()) continue;
    for (const KeyRow& row : keyRows(readChoices(waiting), [](int line) { return line; })) {
      if (row.pressedAs.starts_with("never") || row.pressedAs.starts_with("not read")) continue;
      for (const std::string& name : pressNames(testing::Row{row.line, row.pressedAs, row.runs})) {
        const std::optional<std::string> stored = storedValueOfKey(name);
        ASSERT_TRUE(stored.has_value()) << name;
        KeyPressRun fresh(text, "c:\\t.btm");
        ASSERT_TRUE(fresh.runToKeyWait());
        EXPECT_EQ(describeOutcome(fresh.press(*stored)), row.runs) << name;
        ++pressesChecked;
      }
    }
  }
  EXPECT_GT(pressesChecked, 1000u);
}

}  // namespace
}  // namespace tolva::preview
