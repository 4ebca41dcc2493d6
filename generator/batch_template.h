// The shape of the batch program writeBatchMenu writes, line by line: what
// each line is and which lines of the menu description gave the texts on
// it. The writer's order is fixed, so a line's number and the number of
// entries tell it all; tools that report on a batch program (the preview)
// use this to name the description line the author edits.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tolva {

// The fixed pieces of the program's lines, in the order they are written;
// the writer writes from them and the preview reads a program along them.
// Every line ends with kBatchLineEnd, the empty line after the key wait
// included.
inline constexpr std::string_view kBatchLineEnd = "\r\n";
inline constexpr std::string_view kLabelLine = ":menulabel";
inline constexpr std::string_view kClsStart = "   cls ";
inline constexpr std::string_view kDrawboxStart = "   drawbox";
inline constexpr std::string_view kScrputStart = "   scrput";
inline constexpr std::string_view kScreenStart = "   screen";
inline constexpr std::string_view kInkeyLine = "   inkey %%menuevar";
inline constexpr std::string_view kFirstTestStart = "   iff \"%menuevar\" == \"";
inline constexpr std::string_view kNextTestStart = "   elseiff \"%menuevar\" == \"";
inline constexpr std::string_view kTestEnd = "\" then";  // after the key
inline constexpr std::string_view kCommandIndent = "        ";
inline constexpr std::string_view kElseLine = "   else";
inline constexpr std::string_view kBeepLine = "       beep 200 4";
inline constexpr std::string_view kGotoLine = "       goto menulabel";
inline constexpr std::string_view kEndiffLine = "   endiff";
// Between a foreground and a background colour; before the box's fill.
inline constexpr std::string_view kColourJoin = " on ";
inline constexpr std::string_view kBoxFill = " fill ";
inline constexpr char kRuleByte = '\xC4';  // the rule under the title, byte 196

enum class BatchLineKind {
  kLabel,    // :menulabel
  kCls,      // the screen cleared in the screen colours
  kDrawbox,  // the box
  kTitle,    // scrput of the title
  kRule,     // scrput of the rule under it
  kChoice,   // scrput of an entry's description
  kScreen,   // the cursor put below the last choice
  kInkey,    // the key wait
  kBlank,    // the empty line after it
  kTest,     // iff / elseiff comparing the key with an entry's key
  kCommand,  // an entry's command
  kElse,
  kBeep,
  kGoto,
  kEndiff,
  kNone      // past the end of the program
};

struct BatchLineOrigin {
  BatchLineKind kind = BatchLineKind::kNone;
  std::int64_t entry = 0;  // kChoice, kTest, kCommand: the entry, from 1
  // The description lines whose texts the line holds, in the order they
  // stand on it: the colour words, the border style, the title, an entry's
  // description, command or key.
  std::vector<std::int64_t> descriptionLines;
};

// The header lines of a description, and the lines of entry k's fields.
inline constexpr std::int64_t kScreenFgLine = 1;
inline constexpr std::int64_t kScreenBgLine = 2;
inline constexpr std::int64_t kTextFgLine = 3;
inline constexpr std::int64_t kTextBgLine = 4;
inline constexpr std::int64_t kBoxFgLine = 5;
inline constexpr std::int64_t kBoxBgLine = 6;
inline constexpr std::int64_t kBorderStyleLine = 7;
inline constexpr std::int64_t kTitleLine = 8;
inline constexpr std::int64_t entryDescriptionLine(std::int64_t entry) { return 9 + 3 * (entry - 1); }
inline constexpr std::int64_t entryCommandLine(std::int64_t entry) { return 10 + 3 * (entry - 1); }
inline constexpr std::int64_t entryKeyLine(std::int64_t entry) { return 11 + 3 * (entry - 1); }

// The line (from 1) that a line of the given kind is in a program of
// entryCount entries; for kChoice, kTest and kCommand, that of entry `entry`
// (from 1). 0 for kNone.
inline constexpr std::int64_t batchLine(BatchLineKind kind, std::int64_t entryCount, std::int64_t entry = 0) {
  const std::int64_t n = entryCount;
  switch (kind) {
    case BatchLineKind::kLabel: return 1;
    case BatchLineKind::kCls: return 2;
    case BatchLineKind::kDrawbox: return 3;
    case BatchLineKind::kTitle: return 4;
    case BatchLineKind::kRule: return 5;
    case BatchLineKind::kChoice: return 5 + entry;
    case BatchLineKind::kScreen: return n + 6;
    case BatchLineKind::kInkey: return n + 7;
    case BatchLineKind::kBlank: return n + 8;
    // Each entry's key test, then its command.
    case BatchLineKind::kTest: return n + 7 + 2 * entry;
    case BatchLineKind::kCommand: return n + 8 + 2 * entry;
    case BatchLineKind::kElse: return 3 * n + 9;
    case BatchLineKind::kBeep: return 3 * n + 10;
    case BatchLineKind::kGoto: return 3 * n + 11;
    case BatchLineKind::kEndiff: return 3 * n + 12;
    case BatchLineKind::kNone: break;
  }
  return 0;
}

// The number of lines of the program for entryCount entries.
inline constexpr std::int64_t batchLineCount(std::int64_t entryCount) {
  return batchLine(BatchLineKind::kEndiff, entryCount);
}

// What batch line `line` (from 1) of a program of entryCount entries is.
BatchLineOrigin batchLineOrigin(std::int64_t line, std::int64_t entryCount);

}  // namespace tolva
