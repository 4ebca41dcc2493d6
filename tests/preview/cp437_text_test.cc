// Text typed in a browser turned into the bytes of a DOS text file and back.
#include <gtest/gtest.h>

#include "preview/screen/cp437.h"

namespace tolva::preview {
namespace {

TEST(Cp437Text, LineFeedsBecomeCrLfAndCharactersTheirBytes) {
  struct Case {
    std::string_view utf8;
    std::string_view bytes;
  };
  const Case cases[] = {
      {"a\nb\n", "a\r\nb\r\n"},
      {"a\r\nb", "a\r\nb"},                          // CR LF stays one line end
      {"a\rb", "a\rb"},                              // so does a lone CR, as tolva reads it
      {"\xC3\xA9 \xE2\x95\x90 \xC3\x9F", "\x82 \xCD \xE1"},  // é ═ ß
      {"\xC2\xA0", "\xFF"},                          // no-break space
      {"\t\x1A", "\t\x1A"},                          // ASCII controls as they are
  };
  for (const Case& c : cases) {
    const Cp437Text text = cp437TextOfUtf8(c.utf8);
    EXPECT_EQ(text.bytes, c.bytes) << c.utf8;
    EXPECT_TRUE(text.missing.empty()) << c.utf8;
  }
}

TEST(Cp437Text, ListsWhatCodePage437LacksAndWritesAQuestionMark) {
  // "€" on line 2, then a character beyond the BMP, then a broken sequence.
  const Cp437Text text = cp437TextOfUtf8("ok\nx\xE2\x82\xAC\xF0\x9F\x98\x80\xC3");
  EXPECT_EQ(text.bytes, "ok\r\nx???");
  ASSERT_EQ(text.missing.size(), 3u);
  EXPECT_EQ(text.missing[0].line, 2);
  EXPECT_EQ(text.missing[0].column, 2);
  EXPECT_EQ(text.missing[0].codePoint, U'\u20AC');
  EXPECT_EQ(text.missing[1].column, 3);
  EXPECT_EQ(text.missing[1].codePoint, U'\U0001F600');
  EXPECT_EQ(text.missing[2].codePoint, U'\uFFFD');
}

TEST(Cp437Text, EveryByteComesBackFromTheTextOfAFile) {
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte) {
    if (byte != '\r' && byte != '\n') bytes += static_cast<char>(byte);
  }
  bytes += "\r\nend\r\n";
  const std::string text = utf8TextOfCp437(bytes);
  EXPECT_NE(text.find("end\r\n"), std::string::npos);  // control bytes stay controls
  EXPECT_EQ(cp437TextOfUtf8(text).bytes, bytes);
}

}  // namespace
}  // namespace tolva::preview
