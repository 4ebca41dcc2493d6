/*
 * Checks the rules for DOS path names at two levels: findDosNameFault tells which rule a path
 * breaks and where, while checkDosPath answers with a single failure code. Further tests cover
 * splitting a path into components, dropping a trailing dot and recognising device names. They
 * work on text alone, so no file has to exist.
 */
#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include <string>

namespace tolva {
namespace {

TEST(CheckDosPath, AcceptsWhatDosAccepts) {
  // The eight-character limit shows only in names with a dot: "abcdefghijk" passes here, while
  // "abcdefghi.mnu" is refused below. Dots are counted per component, so "a.b\\c.d" passes.
  for (const std::string_view path :
       {"main.mnu", "MAIN.MNU", "menus\\main.mnu", "menus/main.mnu", "..\\menus\\main", ".\\a.b",
        ".mnu", "main.", "abcdefgh.mnu", "abcdefghijk", "\\root\\x.mnu", "a%b.mnu", "main  .mnu",
        "a.b\\c.d"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(checkDosPath(path), FailureCode::kNone);
  }
}

TEST(CheckDosPath, RefusesBadNames) {
  const std::string longPath = std::string(63, 'a') + "\\" + std::string(61, 'b') + "\\c.mnu";
  ASSERT_EQ(longPath.size(), 131u);
  // The list type is spelled out because string literals and a std::string in one braced list give
  // no common type to deduce.
  for (const std::string_view path : std::initializer_list<std::string_view>{
           "menu?.mnu", "m*.mnu", "a\"b.mnu", "a|b.mnu", "a+b.mnu", "a,b.mnu", "a;b.mnu", "a<b.mnu",
        "a=b.mnu", "a>b.mnu", "a[b.mnu", "a]b.mnu", "ab:c.mnu", "abcdefghi.mnu", "a.b.mnu",
        "my.dir.x\\main", "...", "ta\tb.mnu", "a\x7f.mnu", "caf\xe9.mnu", "q:a:b.mnu",
        longPath}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(checkDosPath(path), FailureCode::kBadFileName);
  }
  // Two characters fewer make 129, which passes; the 130 characters tried in the next test are too
  // long, so the limit lies between them.
  EXPECT_EQ(checkDosPath(longPath.substr(2)), FailureCode::kNone);
}

TEST(FindDosNameFault, NamesTheFirstRuleBrokenAndWhere) {
  using Rule = DosNameFault::Rule;
  struct Case {
    std::string_view path;
    Rule rule;
    std::size_t at;
    std::size_t length;
  };
  // Offsets count from the start of the whole path, drive and folders included: "utilities.mnu"
  // begins at 6, after "menus\\", and is 13 long. Faults of a name span the whole name, those of a
  // character just that one. A drive letter is no fault here, though checkDosPath refuses it as
  // unavailable.
  const Case cases[] = {
      {"menus\\utilities.mnu", Rule::kLongName, 6, 13},
      {"a.b.mnu", Rule::kSecondDot, 0, 7},
      {"c:a+b.mnu", Rule::kForbidden, 3, 1},
      {"m*.mnu", Rule::kWildcard, 1, 1},
      {"q:a:b", Rule::kColon, 3, 1},
      {"ta\tb.mnu", Rule::kUnprintable, 2, 1},
      {"a+b.c.d", Rule::kForbidden, 1, 1},  // the characters come before the names
      {std::string_view("c:\\menus\\main.mnu"), Rule::kNone, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const DosNameFault fault = findDosNameFault(c.path);
    EXPECT_EQ(fault.rule, c.rule);
    EXPECT_EQ(fault.at, c.at);
    EXPECT_EQ(fault.length, c.length);
  }
  EXPECT_EQ(findDosNameFault(std::string(130, 'a')).rule, Rule::kTooLong);
}

TEST(CheckDosPath, DriveLettersAreUnavailable) {
  for (const std::string_view path : {"q:menu.mnu", "C:\\menus\\main.mnu", "c:main."}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(checkDosPath(path), FailureCode::kDeviceUnavailable);
  }
}

TEST(SplitDosPath, SplitsAtBothSeparators) {
  // The doubled backslash before "c" yields no empty component.
  const DosPathParts parts = splitDosPath("\\a/b\\\\c");
  EXPECT_TRUE(parts.fromRoot);
  EXPECT_EQ(parts.components, (std::vector<std::string_view>{"a", "b", "c"}));
  EXPECT_FALSE(splitDosPath("a").fromRoot);
}

TEST(DosNames, TrailingDot) {
  EXPECT_EQ(withoutTrailingDot("main."), "main");
  // "." and ".." name folders, so their dots must stay.
  EXPECT_EQ(withoutTrailingDot(".."), "..");
  EXPECT_EQ(withoutTrailingDot("."), ".");
}

TEST(DosNames, DevicesInAnyFolderAndWithAnyExtension) {
  struct Case {
    std::string_view path;
    std::string_view device;
  };
  // Only the last component counts, without its extension or a closing colon, and it must match in
  // full: "nul\\x" and "null" are no devices.
  const Case cases[] = {
      {"nul", "NUL"},          {"NUL.TXT", "NUL"}, {"c:\\temp\\nul", "NUL"}, {"lpt1:", "LPT1"},
      {"Con", "CON"},          {"d:prn", "PRN"},   {"com4", "COM4"},           {"clock$", "CLOCK$"},
      {"null", ""},            {"lpt4", ""},       {"nul\\x", ""},             {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(dosDeviceName(c.path), c.device);
  }
}

}  // namespace
}  // namespace tolva
