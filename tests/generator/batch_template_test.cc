// The template table against what the writer really writes: every line of
// a written program holds the texts of the description lines the table
// names for it, in that order, and no other description text.
#include "generator/batch_template.h"

#include <gtest/gtest.h>

#include "generator/batch_writer.h"
#include "generator/menu_layout.h"
#include "run/failure_handler.h"
#include "tests/support/fake_platform.h"

namespace tolva {
namespace {

// A description whose every line holds a text found nowhere else, so that
// each text in the program shows which line it came from.
struct MarkedDescription {
  LoadedDescription loaded;
  std::vector<std::string> lines;  // the text of each description line, from line 1
};

MarkedDescription markedDescription(int entries) {
  MarkedDescription marked;
  marked.lines = {"sfgX", "sbgX", "tfgX", "tbgX", "bfgX", "bbgX", "3", "TitleX"};
  for (int k = 1; k <= entries; ++k) {
    const std::string n = std::to_string(k);
    marked.lines.push_back("Desc" + n + "X");
    marked.lines.push_back("cmd" + n + "X");
    marked.lines.push_back("K" + n + "Y");
  }
  const auto& l = marked.lines;
  marked.loaded.header = {l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]};
  marked.loaded.entries.resize(static_cast<std::size_t>(entries));
  for (int k = 0; k < entries; ++k) {
    marked.loaded.entries[static_cast<std::size_t>(k)].description.store(l[static_cast<std::size_t>(8 + 3 * k)]);
    marked.loaded.entries[static_cast<std::size_t>(k)].command = l[static_cast<std::size_t>(9 + 3 * k)];
    marked.loaded.entries[static_cast<std::size_t>(k)].key.store(l[static_cast<std::size_t>(10 + 3 * k)]);
  }
  marked.loaded.menuWidth = 8;
  return marked;
}

std::vector<std::string> writtenLines(const LoadedDescription& loaded) {
  testing::FakePlatform fake;
  RunContext run(fake.platform());
  run.state.outputPath = "main.btm";
  writeBatchMenu(run, loaded, computeLayout(loaded.entryCount(), loaded.menuWidth, 6));
  std::vector<std::string> lines;
  const std::string& bytes = fake.files.files["main.btm"];
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", at);
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

TEST(BatchTemplate, NamesTheDescriptionLinesOfEveryWrittenLine) {
  for (const int entries : {1, 2, 19}) {
    SCOPED_TRACE(entries);
    const MarkedDescription marked = markedDescription(entries);
    const std::vector<std::string> lines = writtenLines(marked.loaded);
    ASSERT_EQ(static_cast<std::int64_t>(lines.size()), batchLineCount(entries));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(lines[i]);
      const BatchLineOrigin origin = batchLineOrigin(static_cast<std::int64_t>(i) + 1, entries);
      ASSERT_NE(origin.kind, BatchLineKind::kNone);
      EXPECT_EQ(batchLine(origin.kind, entries, origin.entry), static_cast<std::int64_t>(i) + 1);
      // The texts the table names stand on the line in its order...
      std::size_t from = 0;
      for (const std::int64_t line : origin.descriptionLines) {
        const std::string& text = marked.lines[static_cast<std::size_t>(line - 1)];
        const std::size_t found = lines[i].find(text, from);
        ASSERT_NE(found, std::string::npos) << "description line " << line;
        from = found + text.size();
      }
      // ...and no other description text does (the style "3" is a digit
      // that numbers have too, so it is left out).
      for (std::size_t line = 1; line <= marked.lines.size(); ++line) {
        if (line == static_cast<std::size_t>(kBorderStyleLine)) continue;
        const bool named = std::find(origin.descriptionLines.begin(), origin.descriptionLines.end(),
                                     static_cast<std::int64_t>(line)) != origin.descriptionLines.end();
        if (!named) {
          EXPECT_EQ(lines[i].find(marked.lines[line - 1]), std::string::npos) << "description line " << line;
        }
      }
    }
    EXPECT_EQ(batchLineOrigin(batchLineCount(entries) + 1, entries).kind, BatchLineKind::kNone);
  }
}

TEST(BatchTemplate, KindsAndEntriesOfTheTwoChoiceProgram) {
  using Kind = BatchLineKind;
  const Kind kinds[] = {Kind::kLabel,  Kind::kCls,     Kind::kDrawbox, Kind::kTitle, Kind::kRule,    Kind::kChoice,
                        Kind::kChoice, Kind::kScreen,  Kind::kInkey,   Kind::kBlank, Kind::kTest,    Kind::kCommand,
                        Kind::kTest,   Kind::kCommand, Kind::kElse,    Kind::kBeep,  Kind::kGoto,    Kind::kEndiff};
  for (std::int64_t line = 1; line <= 18; ++line) EXPECT_EQ(batchLineOrigin(line, 2).kind, kinds[line - 1]) << line;
  EXPECT_EQ(batchLineOrigin(13, 2).entry, 2);
  EXPECT_EQ(batchLineOrigin(13, 2).descriptionLines, std::vector<std::int64_t>{14});
  EXPECT_EQ(batchLineOrigin(14, 2).descriptionLines, std::vector<std::int64_t>{13});
  EXPECT_EQ(batchLineOrigin(7, 2).descriptionLines, (std::vector<std::int64_t>{3, 4, 12}));
}

}  // namespace
}  // namespace tolva
