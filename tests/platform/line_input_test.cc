/*
 * Checks the two ways a line of input is read: editConsoleLine, which turns keys into an edited
 * line, and RedirectedLines, which cuts a stream of bytes into lines. Both get their input and
 * show their echo through callbacks, so the helpers here feed them from memory and collect the
 * echo as a string. The tests then compare status, text and the exact echo, control characters
 * included.
 */
#include "platform/line_input.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace tolva {
namespace {

using Kind = EditKey::Kind;

EditKey text(char c) { return {Kind::kText, c}; }

struct Edited {
  LineRead line;
  std::string echo;
};

// Runs the editor on keys; the input ends after the last of them.
Edited edit(std::deque<EditKey> keys, std::size_t maxBytes = 255) {
  Edited out;
  out.line = editConsoleLine(
      maxBytes,
      [&]() -> std::optional<EditKey> {
        // Running out of keys stands for the end of the input, which differs from the kEnd key:
        // that key is ignored inside a line, while this ends the read with the text typed so far.
        if (keys.empty()) return std::nullopt;
        const EditKey key = keys.front();
        keys.pop_front();
        return key;
      },
      [&](std::string_view shown) { out.echo += shown; });
  return out;
}

TEST(LineEditor, EditsAndEchoesALine) {
  struct Case {
    const char* name;
    std::deque<EditKey> keys;
    LineRead::Status status;
    std::string text;
    std::string echo;
  };
  // An erase echoes backspace, space, backspace: step back, blank the character, step back again.
  // Only Enter echoes a newline, so the break and end cases show none.
  const Case cases[] = {
      {"typed and ended", {text('a'), text('b'), {Kind::kEnter}}, LineRead::Status::kLine, "ab", "ab\n"},
      {"erased", {text('a'), text('b'), {Kind::kErase}, text('c'), {Kind::kEnter}},
       LineRead::Status::kLine, "ac", "ab\b \bc\n"},
      {"erase on an empty line shows nothing", {{Kind::kErase}, {Kind::kEnter}}, LineRead::Status::kLine, "", "\n"},
      {"arrows and control characters are no text",
       {{Kind::kIgnored}, text('\x1b'), text('\t'), text('x'), {Kind::kEnter}}, LineRead::Status::kLine, "x", "x\n"},
      {"bytes above 127 are text", {text('\x82'), {Kind::kEnter}}, LineRead::Status::kLine, "\x82", "\x82\n"},
      {"break", {text('a'), {Kind::kBreak}, text('b')}, LineRead::Status::kBreak, "a", "a"},
      {"end key on an empty line", {{Kind::kEnd}}, LineRead::Status::kEnd, "", ""},
      {"end key inside a line is ignored", {text('a'), {Kind::kEnd}, {Kind::kEnter}}, LineRead::Status::kLine, "a",
       "a\n"},
      {"input ends inside a line", {text('a')}, LineRead::Status::kEnd, "a", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Edited got = edit(c.keys);
    EXPECT_EQ(got.line.status, c.status);
    EXPECT_EQ(got.line.text, c.text);
    EXPECT_EQ(got.echo, c.echo);
  }
}

TEST(LineEditor, RefusesTextBeyondTheLimitWithABeep) {
  // With a limit of 2, 'c' is refused and echoes only the bell. The erase therefore removes 'b',
  // not 'c', and makes room for 'd'.
  const Edited got = edit({text('a'), text('b'), text('c'), {Kind::kErase}, text('d'), {Kind::kEnter}}, 2);
  EXPECT_EQ(got.line.text, "ad");
  EXPECT_EQ(got.echo, "ab\a\b \bd\n");
}

// Redirected input read through the line rules, line by line.
struct Redirected {
  std::vector<LineRead> lines;
  std::string echo;
};

// The default failAt of -1 matches no position, so reads fail only when a test asks. The result
// also holds the final read that ended the loop, so its count is one more than the lines found.
Redirected readAll(std::string_view input, std::size_t maxBytes = 255, int failAt = -1) {
  Redirected out;
  // One reader must serve the whole input. After a CR it has to see the next byte to tell CR LF
  // from a lone CR, and the callback cannot take a byte back, so something must be remembered
  // between calls.
  RedirectedLines reader;
  std::size_t pos = 0;
  for (;;) {
    LineRead line = reader.read(
        maxBytes,
        [&] {
          if (static_cast<int>(pos) == failAt) return RedirectedLines::kFailed;
          if (pos == input.size()) return RedirectedLines::kEnd;
          // Going through unsigned char keeps bytes above 127 positive: '\x82' arrives as 130, not
          // as a negative number where char is signed.
          return static_cast<int>(static_cast<unsigned char>(input[pos++]));
        },
        [&](std::string_view shown) {
          out.echo += shown;
          return FailureCode::kNone;
        });
    // Taken before the line is moved into the list, so the loop never looks at a moved-from value.
    const bool last = line.status != LineRead::Status::kLine;
    out.lines.push_back(std::move(line));
    if (last) return out;
  }
}

TEST(RedirectedLines, EndsLinesAtLfCrLfOrALoneCr) {
  // After "four", the first CR ends that line and the CR LF behind it ends an empty one. "last"
  // has no line end but still counts as a line and echoes a newline; the kEnd status comes with
  // the seventh read.
  const Redirected got = readAll("one\ntwo\r\nthree\rfour\r\r\nlast");
  ASSERT_EQ(got.lines.size(), 7u);
  const char* const want[] = {"one", "two", "three", "four", "", "last"};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(got.lines[i].status, LineRead::Status::kLine) << i;
    EXPECT_EQ(got.lines[i].text, want[i]) << i;
  }
  EXPECT_EQ(got.lines[6].status, LineRead::Status::kEnd);
  EXPECT_EQ(got.echo, "one\ntwo\nthree\nfour\n\nlast\n");
}

TEST(RedirectedLines, DropsWhatLiesPastTheLimitAndReportsAFailedRead) {
  // "def" is read and dropped up to the LF; it does not become the next line.
  const Redirected longLine = readAll("abcdef\nxy\n", 3);
  ASSERT_EQ(longLine.lines.size(), 3u);
  EXPECT_EQ(longLine.lines[0].text, "abc");
  EXPECT_EQ(longLine.lines[1].text, "xy");

  // The read fails at position 4, after 'c'. The unfinished line's 'c' is not echoed.
  const Redirected failed = readAll("ab\ncd", 255, 4);
  ASSERT_EQ(failed.lines.size(), 2u);
  EXPECT_EQ(failed.lines[0].text, "ab");
  EXPECT_EQ(failed.lines[1].status, LineRead::Status::kFailed);
  EXPECT_EQ(failed.echo, "ab\n");
}

}  // namespace
}  // namespace tolva
