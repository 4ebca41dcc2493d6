// What a terminal sends for a key, read as the PC key it stands for and the
// value INKEY stores for it.
#include <gtest/gtest.h>

#include "preview/live/terminal_keys.h"

namespace tolva::preview {
namespace {

TEST(TerminalKeys, SequencesOfXtermVt220AndTheLinuxConsoleAreThePcKeys) {
  struct Case {
    std::string_view sent;
    std::string_view stored;
  };
  const std::vector<Case> cases = {
      {"a", "a"}, {"W", "W"}, {"5", "5"}, {" ", " "},
      // Enter, Tab, Backspace (DEL or BS), Esc alone, Ctrl-C as the key it is at INKEY.
      {"\r", "@28"}, {"\t", "\t"}, {"\x7f", "\b"}, {"\b", "\b"}, {"\x1b", "\x1b"}, {"\x03", "\x03"},
      // F1-F4 in their three forms, F5-F12.
      {"\x1bOP", "@59"}, {"\x1bOS", "@62"}, {"\x1b[11~", "@59"}, {"\x1b[14~", "@62"}, {"\x1b[[A", "@59"},
      {"\x1b[[E", "@63"}, {"\x1b[15~", "@63"}, {"\x1b[17~", "@64"}, {"\x1b[21~", "@68"}, {"\x1b[23~", "@133"},
      {"\x1b[24~", "@134"},
      // The cursor and editing keys, in normal and application mode.
      {"\x1b[A", "@72"}, {"\x1b[B", "@80"}, {"\x1b[C", "@77"}, {"\x1b[D", "@75"}, {"\x1bOA", "@72"},
      {"\x1b[H", "@71"}, {"\x1b[F", "@79"}, {"\x1bOH", "@71"}, {"\x1b[1~", "@71"}, {"\x1b[4~", "@79"},
      {"\x1b[7~", "@71"}, {"\x1b[8~", "@79"}, {"\x1b[5~", "@73"}, {"\x1b[6~", "@81"}, {"\x1b[2~", "@82"},
      {"\x1b[3~", "@83"}, {"\x1bOM", "@28"},
      // With modifiers: the PC's own form, else the key alone.
      {"\x1b[1;2P", "@84"}, {"\x1b[15;5~", "@98"}, {"\x1b[21;3~", "@113"}, {"\x1b[1;5C", "@116"},
      {"\x1b[1;3H", "@151"}, {"\x1b[1;2A", "@72"}, {"\x1b[1;7D", "@155"}, {"\x1b[Z", "@15"},
      // Alt with a letter or digit sent as ESC and the key.
      {"\x1bx", "@45"}, {"\x1b" "A", "@30"}, {"\x1b" "1", "@120"},
      // Code page 437 characters typed as UTF-8.
      {"\xc3\xa9", "\x82"}, {"\xc3\xa4", "\x84"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(spelledBytes(c.sent));
    const std::optional<TerminalKey> key = firstTerminalKey(c.sent, false);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->kind, TerminalKey::Kind::kKey);
    EXPECT_EQ(key->stored, c.stored);
    EXPECT_EQ(key->length, c.sent.size());
  }
}

TEST(TerminalKeys, TheStartOfALongerKeyWaitsForTheRestUnlessNoneComes) {
  for (const std::string_view start : {"\x1b", "\x1b[", "\x1b[1", "\x1b[1;5", "\x1bO", "\x1b[[", "\xc3"}) {
    SCOPED_TRACE(spelledBytes(start));
    EXPECT_FALSE(firstTerminalKey(start, true));
    const std::optional<TerminalKey> alone = firstTerminalKey(start, false);
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->length, start.size());
  }
  // A lone Esc followed by another key is Esc, and the key after it is its own.
  const std::optional<TerminalKey> esc = firstTerminalKey("\x1b\x1b[A", true);
  ASSERT_TRUE(esc);
  EXPECT_EQ(esc->stored, "\x1b");
  EXPECT_EQ(esc->length, 1u);
  const std::optional<TerminalKey> up = firstTerminalKey("\x1b[Aq", true);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->stored, "@72");
  EXPECT_EQ(up->length, 3u);
}

TEST(TerminalKeys, CtrlSpaceLeavesAndKeysThePcHasNotAreNone) {
  const std::optional<TerminalKey> leave = firstTerminalKey(std::string_view("\0", 1), true);
  ASSERT_TRUE(leave);
  EXPECT_EQ(leave->kind, TerminalKey::Kind::kLeave);
  EXPECT_EQ(leave->length, 1u);
  for (const std::string_view sent : {"\x1b[29~", "\x1b[25~", "\x1b[E", "\x1b[[Z", "\xe2\x82\xac"}) {
    SCOPED_TRACE(spelledBytes(sent));
    const std::optional<TerminalKey> key = firstTerminalKey(sent, true);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->kind, TerminalKey::Kind::kNoPcKey);
    EXPECT_EQ(key->length, sent.size());
  }
  EXPECT_EQ(spelledBytes("\x1b[29~"), "ESC [ 2 9 ~");
}

}  // namespace
}  // namespace tolva::preview
