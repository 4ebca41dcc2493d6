// The small readers of the preview: colour words, %-expansion, key names
// and the splitting of a batch program into lines and commands.
#include <gtest/gtest.h>

#include <set>

#include "preview/batch/batch_lines.h"
#include "preview/batch/colour_words.h"
#include "preview/batch/key_names.h"
#include "preview/batch/percent_expansion.h"
#include "preview/batch/shown_text.h"

namespace tolva::preview {
namespace {

// The background goes in the high four bits and the foreground in the low four; BRIGHT adds 8 to
// the colour it stands before, and BLINK sets bit 7. "bright blink cyan on red" is thus 3 + 8 =
// 0x0B, with red as 0x40 and blink as 0x80: 0xCB. Blink and a bright background share bit 7, so
// the attribute alone can't tell them apart.
TEST(ColourWords, ReadsPairsAs4dosDoes) {
  struct Case {
    std::string_view words;
    int attribute;  // -1: not a colour pair
  };
  const Case cases[] = {
      {"white on black", 0x07},
      {"yellow on blue", 0x16},         // yellow without bright is colour 6
      {"bright yellow on blue", 0x1E},
      {"bright white on blue", 0x1F},
      {"YEL on BLU", 0x16},
      {"Yelp on Blueberry", 0x16},      // only three letters count
      {"red blue", 0x14},               // ON may be left out
      {"14 on 1", 0x1E},
      {"15 on 9", 0x9F},                // a background of 8-15 sets bit 7
      {"white on bright blue", 0x97},
      {"blink white on black", 0x87},
      {"bright blink cyan on red", 0xCB},
      {"gray on black", -1},
      {"brown on black", -1},
      {"ye on black", -1},
      {"16 on 0", -1},
      {"white on", -1},
      {"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    const ColourParse parse = parseColourPair(splitWords(c.words), 0);
    // The rejected pairs are checked for an absent value, so a parser that fell back on some
    // default colour would fail here.
    if (c.attribute < 0) {
      EXPECT_FALSE(parse.attribute.has_value());
    } else {
      // ASSERT, not EXPECT, because the next line dereferences the optional; a failure leaves the
      // whole test, and the cases after it are not run.
      ASSERT_TRUE(parse.attribute.has_value());
      EXPECT_EQ(*parse.attribute, c.attribute);
      // The parse must stop just past the last word of the pair, with ON counted when it is there:
      // 3 for "white on black", 2 for "red blue", 5 for "bright blink cyan on red".
      EXPECT_EQ(parse.next, splitWords(c.words).size());
    }
  }
}

// A percent sign after a name closes it and is swallowed, so "%ONE%%TWO" reads as %ONE% then %TWO
// and gives "12", not a doubled percent. Names match in any case, an unset name gives nothing
// ("50%off" loses "off" too), and text in back quotes is left alone, quotes included.
TEST(PercentExpansion, FollowsTheBatchRules) {
  const Variables variables = {{"MENUEVAR", "E"}, {"ONE", "1"}, {"TWO", "2"}};
  struct Case {
    std::string_view in, out;
  };
  const Case cases[] = {
      {"inkey %%menuevar", "inkey %menuevar"},
      {"\"%menuevar\" == \"E\"", "\"E\" == \"E\""},
      {"\"%MenueVar\" == \"E\"", "\"E\" == \"E\""},
      {"100% sure", "100 sure"},
      {"50%off", "50"},
      {"%ONE%%TWO", "12"},
      {"%unset%x", "x"},
      {"end %", "end "},
      {"`100% kept`", "`100% kept`"},
      {"%0 and %1", "MENU.BTM and "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // The third argument is what %0 becomes; %1 has no value here and expands to nothing.
    EXPECT_EQ(expandPercents(c.in, variables, "MENU.BTM"), c.out);
  }
  // This undoes the doubling and nothing else. A second expansion of its result would lose the
  // percent sign, as the "100% sure" case above shows.
  EXPECT_EQ(withDoubledPercentsUndone("100%% sure"), "100% sure");
}

// Arguments are expanded before the function is applied, so %name and nested calls work inside the
// brackets. Positions count from 0: in "Doom", "om" is at 2, and @substr from 1 for 2 characters
// gives "oo". Text not found gives -1, and a call without its closing bracket loses just its
// percent sign.
TEST(PercentExpansion, EvaluatesTheVariableFunctionsAMenuUses) {
  const Variables variables = {{"KEY", "\x1b"}, {"NAME", "Doom"}};
  struct Case {
    std::string_view in, out;
  };
  const Case cases[] = {
      {"%@upper[abc]", "ABC"},
      {"%@UPPER[%name] menu", "DOOM menu"},
      {"%@lower[MAIN Menu]", "main menu"},
      {"%@len[%name]", "4"},
      {"%@ascii[%key]", "27"},
      {"%@ascii[AB]", "65 66"},
      {"%@char[65 66]", "AB"},
      {"%@left[2,%name]", "Do"},
      {"%@right[3,%name]", "oom"},
      {"%@substr[%name,1,2]", "oo"},
      {"%@instr[1,2,%name]", "oo"},
      {"%@index[%name,om]", "2"},
      {"%@index[%name,x]", "-1"},
      {"[%@trim[  x  ]]", "[x]"},
      {"%@repeat[-,5]", "-----"},
      {"%@upper[%@lower[AbC]]", "ABC"},
      {"`%@upper[kept]`", "`%@upper[kept]`"},
      {"%@upper[unclosed", "@upper[unclosed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(expandPercents(c.in, variables), c.out);
  }
}

// One expansion is checked three ways: the text, the notes on what could not be known, and the
// form that keeps unknown values as written. Notes carry names in upper case, and a repeated one
// is noted once: "%1 %2 %1" gives two notes.
TEST(PercentExpansion, NotesWhatOnlyTheDosMachineKnows) {
  using Kind = preview::ExpansionNote::Kind;
  struct Case {
    std::string_view in;
    std::string_view out;
    std::vector<preview::ExpansionNote> notes;
    // A call with an unknown inside stays whole, as "%@upper[%path%]" does, while one whose
    // argument is known is worked out: "%@upper[%set%] %path" becomes "X %path". Missing arguments
    // and dropped percent signs are not put back.
    std::string_view told;  // what the preview tells 4DOS runs: those values as written
  };
  const std::vector<Case> cases = {
      {"Path: %PATH%", "Path: ", {{Kind::kUnsetVariable, "PATH"}}, "Path: %PATH%"},
      {"%comspec% /c", " /c", {{Kind::kUnsetVariable, "COMSPEC"}}, "%comspec% /c"},
      {"Today %_date", "Today ", {{Kind::kInternalVariable, "_DATE"}}, "Today %_date"},
      {"Code %?", "Code ", {{Kind::kInternalVariable, "?"}}, "Code %?"},
      {"100% sure", "100 sure", {{Kind::kDroppedPercent, ""}}, "100 sure"},
      {"%1 %2 %1", "  ", {{Kind::kArgument, "1"}, {Kind::kArgument, "2"}}, "  "},
      {"%@eval[1+1]", "", {{Kind::kUnknownFunction, "@EVAL"}}, "%@eval[1+1]"},
      {"%@upper[%path%]", "", {{Kind::kUnsetVariable, "PATH"}}, "%@upper[%path%]"},
      {"%@upper[%set%] %path", "X ", {{Kind::kUnsetVariable, "PATH"}}, "X %path"},
      {"%set%", "x", {}, "x"},
      {"100%% sure", "100% sure", {}, "100% sure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    const Variables variables{{"SET", "x"}};
    const preview::Expansion expansion = preview::expandPercentsNoting(c.in, variables);
    EXPECT_EQ(expansion.text, c.out);
    EXPECT_EQ(expansion.notes, c.notes);
    EXPECT_EQ(preview::expandPercentsAsTold(c.in, variables), c.told);
  }
}

// Redirections are cut out of the command and the blanks around them stay, hence the two blanks in
// "echo A  more". A doubled bar is no pipe. Quotes, back quotes and the escape character \x18
// shelter what follows, and a back quote left open shelters the rest of the line and is reported.
TEST(ShownCommand, RedirectionsAndPipesOutsideQuotes) {
  using Kind = preview::Redirection::Kind;
  struct Case {
    std::string_view in;
    std::string_view command;
    std::vector<std::pair<Kind, std::string>> redirections;
    // No value means there is no pipe, which differs from a pipe with empty text after it.
    std::optional<std::string> piped;
    bool open = false;
  };
  const std::vector<Case> cases = {
      {"echo <beta>", "echo ", {{Kind::kInput, "beta"}, {Kind::kOutput, ""}}, std::nullopt},
      {"echo A > b", "echo A ", {{Kind::kOutput, "b"}}, std::nullopt},
      {"echo A >>log more", "echo A  more", {{Kind::kAppend, "log"}}, std::nullopt},
      {"echo Cut | Paste it", "echo Cut ", {}, std::string("Paste it")},
      {"echo a || b", "echo a || b", {}, std::nullopt},
      {"echo \"<a> | b\"", "echo \"<a> | b\"", {}, std::nullopt},
      {"echo `<a> | b`", "echo `<a> | b`", {}, std::nullopt},
      {"echo \x18<a", "echo \x18<a", {}, std::nullopt},
      {"echo it`s <a", "echo it`s <a", {}, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    const preview::ShownCommand shown = preview::splitShownCommand(c.in);
    EXPECT_EQ(shown.command, c.command);
    std::vector<std::pair<Kind, std::string>> redirections;
    // Taken as pairs of kind and file in the order found, so the comparison also checks that
    // order; "<beta>" is an input from "beta", then an output with no file.
    for (const auto& redirection : shown.redirections) redirections.emplace_back(redirection.kind, redirection.file);
    EXPECT_EQ(redirections, c.redirections);
    EXPECT_EQ(shown.piped, c.piped);
    EXPECT_EQ(shown.openBackQuote, c.open);
  }
  // What runs before a pipe keeps its redirections.
  EXPECT_EQ(preview::splitShownCommand("echo y >a | del *.*").beforePipe, "echo y >a");
  // Without a pipe this is the whole line, redirection included.
  EXPECT_EQ(preview::splitShownCommand("echo y >a").beforePipe, "echo y >a");
}

// A key is stored as one character or as @ and a decimal code. Several spellings may share a
// value, and the name shown comes from the value, not from what was given: "Ctrl-I" is stored as a
// tab and shown as "Tab". The two UTF-8 bytes of é become the single DOS byte 0x82, the same as
// Alt-130.
TEST(KeyNames, StoredValuesAndNames) {
  struct Case {
    std::string_view given;
    std::string_view stored;
    std::string_view name;
  };
  const Case cases[] = {
      {"a", "a", "a"},         {"F1", "@59", "F1"},       {"f10", "@68", "F10"},
      {"Enter", "@28", "Enter"}, {"@28", "@28", "Enter"}, {"Esc", "\x1b", "Esc"},
      {"space", " ", "Space"}, {"Tab", "\t", "Tab"},      {"ctrl-b", "\x02", "Ctrl-B"},
      {"Alt-X", "@45", "Alt-X"}, {"Shift-F1", "@84", "Shift-F1"}, {"F12", "@134", "F12"},
      {"PgDn", "@81", "PgDn"}, {"ctrl-c", "\x03", "Ctrl-C"}, {"Ctrl-I", "\t", "Tab"},
      {"\xc3\xa9", "\x82", "\x82"}, {"Alt-130", "\x82", "\x82"}, {"Ctrl-Backspace", "\x7f", "Ctrl-Backspace"},
      {"Ctrl-\\", "\x1c", "Ctrl-\\"}, {"Alt-255", "\xff", "Alt-255"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    const auto stored = storedValueOfKey(c.given);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, c.stored);
    EXPECT_EQ(keyDisplayName(*stored), c.name);
  }
  // "@059" fails though "@59" is F1, since a stored value has one spelling; "\r" fails because
  // Enter is stored as @28.
  for (const std::string_view bad : {"", "Hyper", "\r", "@0", "@256", "@1", "@200", "@059", "ab"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(storedValueOfKey(bad).has_value());
  }
}

// Names and stored values must map one to one over the whole list, so a key added with a value
// already taken, or a name that reads back differently, fails here.
TEST(KeyNames, EveryKeyPressByItsNameGivesItsValue) {
  std::set<std::string> values;
  for (const KeyPress& press : allKeyPresses()) {
    SCOPED_TRACE(press.name);
    EXPECT_TRUE(values.insert(press.stored).second) << "one press for each stored value";
    EXPECT_EQ(storedValueOfKey(press.name), press.stored);
    EXPECT_EQ(keyDisplayName(press.stored), press.name);
    EXPECT_TRUE(keyPressCanGive(press.stored));
  }
  // These two also show that the list isn't empty, in which case the loop above would pass without
  // checking a thing.
  EXPECT_EQ(values.count("@59"), 1u);
  EXPECT_EQ(values.count("\x03"), 1u) << "Ctrl-C is a key at INKEY";
}

// Here the text is taken as a stored value, not as a name: "F1" is refused, although
// storedValueOfKey turns it into "@59".
TEST(KeyNames, WhatAKeyPressCanGiveAndTheFixForWhatItCannot) {
  for (const std::string_view impossible : {"", "ab", "F1", "\r", "@1", "@059", "@999", "@x"}) {
    SCOPED_TRACE(impossible);
    EXPECT_FALSE(keyPressCanGive(impossible));
  }
  struct Case {
    std::string_view key;
    std::string_view fix;
  };
  // The advice depends on what the text resembles: a key's name, a code with leading zeros, the
  // scan code of a key stored as a character, a code no key has, or none of these.
  const Case cases[] = {
      {"F1", "the key F1 is stored as @59: write @59"},
      {"@059", "F1 is stored as @59, without leading zeros: write @59"},
      {"@1", "1 is the scan code of Esc, but 4DOS stores Esc as the character 27 (Esc): write that character on the "
             "key line"},
      {"esc", "the key Esc is stored as the character 27 (Esc): write that character on the key line"},
      {"@57", "57 is the scan code of Space, but 4DOS stores Space as the character 32 (Space): write \" \" in the "
              "key test (a description cannot give it: tolva drops the blanks at both ends of each line)"},
      {"@200", "no key has the code 200"},
      {"x y", "a key press stores one character, or @ and a key code"},
      {"", "every key press stores a character or @ and a code, never an empty text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(keyFix(c.key), c.fix);
  }
}

TEST(BatchLines, LineEndsAndCommandSeparators) {
  // CR LF, a lone LF and a lone CR each end a line, and CR LF counts once.
  EXPECT_EQ(splitBatchLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  // An empty line in the middle is kept, but the last line end starts no further line.
  EXPECT_EQ(splitBatchLines("a\r\n\r\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
  // The character \x1a ends the text, so "b" is kept and "c" is dropped. The literal is split in
  // two because \x1ac would be read as one escape.
  EXPECT_EQ(splitBatchLines("a\r\nb\x1a" "c\r\n"), (std::vector<std::string>{"a", "b"}));
  // The blanks around each ^ stay with the commands.
  EXPECT_EQ(splitCommands("cd c:\\doom ^ doom.exe ^ cd \\"),
            (std::vector<std::string>{"cd c:\\doom ", " doom.exe ", " cd \\"}));
  // A ^ in double quotes, in back quotes or after \x18 separates nothing, and those marks stay in
  // the text.
  EXPECT_EQ(splitCommands("echo \"a^b\" `c^d` e\x18^f"), (std::vector<std::string>{"echo \"a^b\" `c^d` e\x18^f"}));
}

}  // namespace
}  // namespace tolva::preview
