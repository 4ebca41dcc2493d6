/*
 * Runs the two passes that load a menu description, countEntries and then loadDescription, over
 * bytes in a fake file system, and checks the console text, the exit status and the loaded fields.
 * Lines come from header and menuLines, are altered by withLine, joined by dosText and handed to
 * Loaded. A failure reaches Loaded as RunEnded once its message is on the fake console, so the
 * case tables compare whole outputs. The last two tests call the fake platform's run instead,
 * because they also depend on the open made by the existence test.
 */
#include "description/description_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/dos_text.h"
#include "tests/support/fake_platform.h"
#include "tests/support/report_text.h"

namespace tolva {
namespace {

using testing::FakePlatform;
using testing::dosText;
using testing::kBannerText;
using testing::reportText;
using namespace std::string_literals;

// Must stand before the rejection constants below: objects like these are set up in the order they
// are written, and rejection reads this one.
const std::string kStopLine = reportText("STOP", "1F4A:00A2");

// The message is followed by two empty lines and the report of the stop, so the address is that of
// Site::kStop whatever was rejected.
std::string rejection(std::string_view message) {
  return "\n" + std::string(message) + "\n\n\n" + std::string(kStopLine) + "\n";
}

std::string report(std::string_view text, std::string_view location) {
  return "\n" + reportText(text, location) + "\n";
}

std::vector<std::string> header(std::string border = "2", std::string title = "Main menu") {
  return {"white", "black", "white", "blue", "yellow", "blue", std::move(border), std::move(title)};
}

// A header and `count` entries with the keys k1, k2, ...
std::vector<std::string> menuLines(int count) {
  std::vector<std::string> lines = header();
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    lines.insert(lines.end(), {"Choice " + n, "run " + n, "k" + n});
  }
  return lines;
}

// Both passes over the bytes as m.mnu.
struct Loaded {
  explicit Loaded(std::string bytes) {
    fake.files.files["m.mnu"] = std::move(bytes);
    run.state.descriptionPath = "m.mnu";
    // Catching RunEnded inside the constructor still leaves a complete object, so a test can look
    // at the output, the status and whatever was loaded before the failure.
    try {
      const std::int64_t count = countEntries(run);
      loadDescription(run, count, loaded);
    } catch (const RunEnded& ended) {
      status = ended.status;
    }
  }

  // Declared before run, which keeps references to its console and files: members are destroyed in
  // reverse order, so the RunContext destructor can still close files and call runEnds.
  FakePlatform fake;
  RunContext run{fake.platform()};
  LoadedDescription loaded;
  int status = kExitNormal;
};

struct Case {
  std::string name;
  std::string bytes;
  std::string output;  // "" when the description is accepted
};

void expectOutcomes(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Loaded load(c.bytes);
    EXPECT_EQ(load.fake.console.output, c.output);
    // An accepted description prints nothing, so the expected status follows from the expected
    // output and a case need not state it.
    EXPECT_EQ(load.status, c.output.empty() ? kExitNormal : kExitFailure);
  }
}

const std::string kKeyTooLong = rejection("Key field has too many characters.");
const std::string kWrongCount = rejection("Incorrect number of lines for proper format");
const std::string kTooMany = rejection("Menu has too many entries.");
const std::string kBadBorder = rejection("Border style must be in the range 1-4");
const std::string kSameKey = rejection("Same key used for two actions.");
const std::string kNoEntries = report("Subscript out of range", "22C1:0168");

// number counts from 1, as the case names do, and must be an existing line. The vector is a copy,
// so the caller's lines stay unchanged.
std::vector<std::string> withLine(std::vector<std::string> lines, std::size_t number,
                                  std::string text) {
  lines[number - 1] = std::move(text);
  return lines;
}

TEST(DescriptionReader, NumberOfLines) {
  std::vector<std::string> twelve = menuLines(1);
  twelve.push_back("extra");
  std::vector<std::string> seven = header();
  seven.pop_back();
  // Only 8 + 3n lines fit the format: 65 lines make 19 entries, the most accepted, and 68 make 20.
  // Eight lines pass the count but leave no entry, which fails only when the table is created.
  // Line feeds do not end lines, so a file with nothing else is one long line. Offset 40 is still
  // inside the header, so a Ctrl-Z there cuts the file short, while one after the last line end
  // hides only the junk.
  expectOutcomes({
      {"11 lines", dosText(menuLines(1)), ""},
      {"65 lines", dosText(menuLines(19)), ""},
      {"68 lines", dosText(menuLines(20)), kTooMany},
      {"8 lines", dosText(header()), kNoEntries},
      {"7 lines", dosText(seven), kWrongCount},
      {"9 lines", dosText(header()) + "x\r\n", kWrongCount},
      {"10 lines", dosText(header()) + "x\r\ny\r\n", kWrongCount},
      {"12 lines", dosText(twelve), kWrongCount},
      {"empty file", "", kWrongCount},
      {"a blank line at the end", dosText(menuLines(2)) + "\r\n", kWrongCount},
      {"line feeds alone", dosText(menuLines(2), "\n"), kWrongCount},
      {"Ctrl-Z in the middle", dosText(menuLines(2)).insert(40, "\x1a"), kWrongCount},
      {"Ctrl-Z after the last line end", dosText(menuLines(2)) + "\x1a junk\r\n", ""},
  });
}

TEST(DescriptionReader, ChecksComeInTheirOrder) {
  std::vector<std::string> twelve = withLine(menuLines(1), 11, "abcde");
  twelve.push_back("extra");
  std::vector<std::string> bothWrong = withLine(menuLines(3), 7, "9");
  bothWrong[13] = bothWrong[10];
  expectOutcomes({
      // A long key is found while counting, before the count is judged.
      {"12 lines, 5-character 11th line", dosText(twelve), kKeyTooLong},
      {"20 entries with a 5-character key", dosText(withLine(menuLines(20), 62, "kkkkk")),
       kKeyTooLong},
      {"20 entries with a bad border", dosText(withLine(menuLines(20), 7, "0")), kTooMany},
      {"8 lines with a bad border", dosText(withLine(header(), 7, "x")), kNoEntries},
      {"bad border and equal keys", dosText(bothWrong), kBadBorder},
  });
}

TEST(DescriptionReader, KeyLength) {
  expectOutcomes({
      {"4 characters", dosText(withLine(menuLines(2), 14, "abcd")), ""},
      {"5 characters", dosText(withLine(menuLines(2), 14, "abcde")), kKeyTooLong},
      {"4 between blanks", dosText(withLine(menuLines(2), 14, "   abcd   ")), ""},
      {"tab counts", dosText(withLine(menuLines(2), 14, "\tabcd")), kKeyTooLong},
      {"NULs do not count", dosText(withLine(menuLines(2), 14, "ab\0\0cd"s)), ""},
      {"inner blanks count", dosText(withLine(menuLines(2), 14, "a   b")), kKeyTooLong},
  });
}

TEST(DescriptionReader, BorderStyle) {
  for (const char* good : {"1", "2", "3", "4", "  3  "}) {
    SCOPED_TRACE(good);
    Loaded load(dosText(withLine(menuLines(1), 7, good)));
    EXPECT_EQ(load.fake.console.output, "");
  }
  // A NUL vanishes, so "3" followed by one is "3".
  for (const std::string& good : {"3\0"s, "\0" "4"s}) {
    // The literal is written in two parts because "\04" would be read as one octal escape, not as
    // a NUL and a 4.
    Loaded load(dosText(withLine(menuLines(1), 7, good)));
    EXPECT_EQ(load.fake.console.output, "");
  }
  // The whole trimmed text must be one digit from 1 to 4. Only blanks are trimmed, so the tab in
  // "\t3" stays and spoils it.
  for (const char* bad : {"0", "5", "12", "", "x", "\t3", "3.", "1 2"}) {
    SCOPED_TRACE(bad);
    Loaded load(dosText(withLine(menuLines(1), 7, bad)));
    EXPECT_EQ(load.fake.console.output, kBadBorder);
  }
}

TEST(DescriptionReader, KeysAreComparedByteForByte) {
  const auto keys = [](std::vector<std::string> keyLines) {
    std::vector<std::string> lines = menuLines(static_cast<int>(keyLines.size()));
    for (std::size_t i = 0; i < keyLines.size(); ++i) lines[10 + 3 * i] = keyLines[i];
    return dosText(lines);
  };
  // An empty key is a key like any other: one is accepted, two clash, and a key of blanks is empty
  // after trimming. Three blank lines at the end therefore form an entry with an empty key, which
  // clashes if entry 2 has one too, and after 19 entries they make the 20th.
  expectOutcomes({
      {"a and A", keys({"a", "A"}), ""},
      {"a and a between blanks", keys({"a", "  a "}), kSameKey},
      {"one empty key", keys({"x", "", "y"}), ""},
      {"two empty keys", keys({"", "x", "   "}), kSameKey},
      {"entries 2 and 5", keys({"1", "2", "3", "4", "2"}), kSameKey},
      {"inner blanks", keys({"a b", "ab", "a  b"}), ""},
      {"three blank lines add an entry", dosText(menuLines(2)) + "\r\n\r\n\r\n", ""},
      {"the added entry's key is taken",
       dosText(withLine(menuLines(2), 14, "")) + "\r\n\r\n\r\n", kSameKey},
      {"the added entry is the 20th", dosText(menuLines(19)) + "\r\n\r\n\r\n", kTooMany},
  });
}

TEST(DescriptionReader, SameKeyIsFoundWhenTheLaterEntryIsRead) {
  std::vector<std::string> lines = menuLines(6);
  // Index 22 is the key of entry 5 and index 13 that of entry 2.
  lines[10 + 3 * 4] = lines[10 + 3 * 1];  // entry 5 repeats entry 2's key
  lines[6] = "2";
  Loaded load(dosText(lines));
  EXPECT_EQ(load.fake.console.output, kSameKey);
  // The clash shows only at the third line of entry 5, so its description is already stored. The
  // table has its full size by then, so entry 6 exists but is empty.
  EXPECT_EQ(load.loaded.entries[3].description.value(), "Choice 4");
  EXPECT_EQ(load.loaded.entries[4].description.value(), "Choice 5");
  EXPECT_EQ(load.loaded.entries[5].description.value(), "");  // never read
}

TEST(DescriptionReader, LoadsTheWorkedExample) {
  const std::vector<std::string> lines = {
      "white", "black", "white", "blue", "yellow", "blue", "2", "Main menu",
      "Edit the diary (e)", "edit diary.txt", "e", "Quit the menu (q)", "quit", "q"};
  for (const std::string_view end : {"\r\n", "\r"}) {
    Loaded load(dosText(lines, end));
    ASSERT_EQ(load.fake.console.output, "");
    const LoadedDescription& d = load.loaded;
    EXPECT_EQ(d.header.screenFg.held(), "white");
    EXPECT_EQ(d.header.screenBg.held(), "black");
    EXPECT_EQ(d.header.textFg.held(), "white");
    EXPECT_EQ(d.header.textBg.held(), "blue");
    EXPECT_EQ(d.header.boxFg.held(), "yellow");
    EXPECT_EQ(d.header.boxBg.held(), "blue");
    EXPECT_EQ(d.header.borderStyle, "2");
    EXPECT_EQ(d.header.title.held(), "Main menu");
    ASSERT_EQ(d.entryCount(), 2);
    ASSERT_EQ(d.entries.size(), 2u);
    EXPECT_EQ(d.entries[0].description.value(), "Edit the diary (e)");
    EXPECT_EQ(d.entries[0].command.held(), "edit diary.txt");
    EXPECT_EQ(d.entries[0].key.value(), "e");
    EXPECT_EQ(d.entries[1].description.value(), "Quit the menu (q)");
    EXPECT_EQ(d.entries[1].command.held(), "quit");
    EXPECT_EQ(d.entries[1].key.value(), "q");
    // The width is that of the longest text among title and descriptions: "Edit the diary (e)" has
    // 18 characters, the other description 17 and the title 9.
    EXPECT_EQ(d.menuWidth, 18);
  }
}

TEST(DescriptionReader, MixedLineEndsGiveTheSameDescription) {
  const std::vector<std::string> lines = menuLines(2);
  std::string mixed;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The last line has no line end.
    mixed += lines[i] + (i + 1 == lines.size() ? "" : i % 2 ? "\r" : "\r\n");
  }
  Loaded crlf(dosText(lines));
  Loaded mix(mixed);
  ASSERT_EQ(mix.fake.console.output, "");
  EXPECT_EQ(mix.loaded.header.title.held(), crlf.loaded.header.title.held());
  EXPECT_EQ(mix.loaded.entries[1].key.value(), "k2");
  EXPECT_EQ(mix.loaded.entries[1].command.held(), "run 2");
}

TEST(DescriptionReader, DescriptionsAreCutCommandsKeptWholeAndWidthMeasured) {
  // A command is kept whole, blanks inside and all.
  const std::string longCommand = std::string(80, 'c') + "   kept " + std::string(600, 'k');
  // 85 characters: the 79th a letter, the 80th a blank.
  const std::string cutAtBlank = std::string(78, 'd') + "e fghij";
  std::vector<std::string> lines = header("2", "Short");
  lines.insert(lines.end(), {cutAtBlank, longCommand, "a"});
  lines.insert(lines.end(), {"\tTabbed", "  x\0y  "s, "b"});
  Loaded load(dosText(lines));
  ASSERT_EQ(load.fake.console.output, "");
  const LoadedDescription& d = load.loaded;
  EXPECT_EQ(d.entries[0].description.value(), cutAtBlank.substr(0, 79));
  EXPECT_EQ(d.entries[0].command.held(), longCommand);
  EXPECT_EQ(d.entries[1].description.value(), "\tTabbed");
  EXPECT_EQ(d.entries[1].command.held(), "xy");
  // Measured on the description as kept, 79 characters, not on its line of 85; the command of 688
  // characters does not count.
  EXPECT_EQ(d.menuWidth, 79);

  const std::string longTitle = "  " + std::string(300, 't') + "  ";
  Loaded titled(dosText(withLine(menuLines(1), 8, longTitle)));
  // Unlike a description, a title is not cut at 79: it loses only its outer blanks and sets the
  // width with all 300 characters.
  EXPECT_EQ(titled.loaded.header.title.held(), std::string(300, 't'));
  EXPECT_EQ(titled.loaded.menuWidth, 300);

  Loaded tabbed(dosText(withLine(withLine(menuLines(1), 8, "ab"), 9, "\tab")));
  // A tab counts as one character, so "\tab" is 3 wide and beats the title's 2.
  EXPECT_EQ(tabbed.loaded.menuWidth, 3);
}

TEST(DescriptionReader, HeaderLinesMayBeEmptyAndAreKeptWhole) {
  std::vector<std::string> lines = {"", "  ", "", "", "", "", "1", "", "", "", "k"};
  // Replaces the sixth colour with a text over 200 characters long; the width of 0 below shows
  // that colours are not measured.
  lines[5] = " light   blue " + std::string(200, 'z') + " ";
  Loaded load(dosText(lines));
  ASSERT_EQ(load.fake.console.output, "");
  EXPECT_EQ(load.loaded.header.screenFg.held(), "");
  EXPECT_EQ(load.loaded.header.screenBg.held(), "");
  EXPECT_EQ(load.loaded.header.boxBg.held(), "light   blue " + std::string(200, 'z'));
  EXPECT_EQ(load.loaded.header.title.held(), "");
  EXPECT_EQ(load.loaded.menuWidth, 0);
}

TEST(DescriptionReader, OpensTwiceAndLeavesTheSecondOpen) {
  Loaded load(dosText(menuLines(1)));
  ASSERT_EQ(load.status, kExitNormal);
  std::vector<std::string> opensAndCloses;
  for (const std::string& entry : load.fake.files.log) {
    // Reads are left out because their number depends on the buffering, not on the order of opens
    // and closes under test.
    if (!entry.starts_with("read ")) opensAndCloses.push_back(entry);
  }
  // The second open notes the version the loaded texts belong to.
  EXPECT_EQ(opensAndCloses,
            (std::vector<std::string>{"open m.mnu", "close m.mnu", "open m.mnu", "version m.mnu"}));
  // The file stays open as long as load lives; the RunContext destructor closes it.
  EXPECT_NE(load.run.description, nullptr);
  EXPECT_EQ(load.fake.files.openCount(), 1);
}

TEST(DescriptionReader, LongLinesInTheFirstPassAreCountedNotKept) {
  // A key line of a million blanks around one character measures 1.
  const std::string key = std::string(1 << 20, ' ') + "k" + std::string(1 << 20, ' ');
  Loaded load(dosText(withLine(menuLines(1), 11, key)));
  EXPECT_EQ(load.fake.console.output, "");
  EXPECT_EQ(load.loaded.entries[0].key.value(), "k");
}

TEST(DescriptionReader, FileChangedBetweenThePasses) {
  const std::string valid = dosText(menuLines(2));
  struct Change {
    std::string name;
    int atOpen;                 // 2: the first pass, 3: the second
    std::string replacement;    // "" removes the file
    std::string output;
  };
  // A missing file is absorbed at the open, so the run goes on with file number 1 closed and the
  // first read of that pass reports it. After shrinking, the second pass still wants the 14 lines
  // counted earlier but finds 11. After growing, it reads those 14 and leaves the rest.
  const Change changes[] = {
      {"gone before the first pass", 2, "", report("Bad file name or number", "22C1:00B6")},
      {"gone before the second pass", 3, "", report("Bad file name or number", "22C1:01F0")},
      {"shrunk before the second pass", 3, dosText(menuLines(1)),
       report("Input past end of file", "22C1:01F0")},
      {"grown before the second pass", 3, dosText(menuLines(3)), ""},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    FakePlatform fake;
    fake.files.files["main.mnu"] = valid;
    int opens = 0;
    fake.files.beforeOpen = [&](const std::string&) {
      // Open 1 is the existence test, so the file is still there when the run looks for it; the
      // change comes just before the open with the chosen number.
      if (++opens != c.atOpen) return;
      if (c.replacement.empty()) {
        fake.files.files.erase("main.mnu");
      } else {
        fake.files.files["main.mnu"] = c.replacement;
      }
    };
    const int status = fake.run("main");
    EXPECT_EQ(fake.console.output, std::string(kBannerText) + c.output);
    EXPECT_EQ(status, c.output.empty() ? kExitNormal : kExitFailure);
  }
}

TEST(DescriptionReader, RefusedReadsAreReportedWhereTheyHappen) {
  struct Refusal {
    std::size_t failAt;
    std::string output;
  };
  // Operations: the existence test's open, the first pass's open and its
  // reads, then the second pass's open, its version and reads.
  const Refusal cases[] = {
      {2, report("Device I/O error", "22C1:0034")},
      {3, report("Device I/O error", "22C1:00B6")},
      {5, report("Device I/O error", "22C1:0152")},
      {6, report("Device I/O error", "22C1:0152")},
      {7, report("Device I/O error", "22C1:01F0")},
  };
  // Operation 4, left out, is the first pass's read that finds the end. Operation 6, taking the
  // version, is reported at the address of the second open, since both belong to Site::kLoadOpen.
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.failAt);
    FakePlatform fake;
    fake.files.files["main.mnu"] = dosText(menuLines(1));
    fake.files.failAt = c.failAt;
    EXPECT_EQ(fake.run("main"), kExitFailure);
    EXPECT_EQ(fake.console.output, std::string(kBannerText) + c.output);
  }
}

}  // namespace
}  // namespace tolva
