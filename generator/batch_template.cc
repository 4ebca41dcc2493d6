/*
 * Maps a line number of the batch program back to its kind, entry and source description lines by
 * inverting batchLine; the tests run in ascending line order, so each relies on earlier ones
 * having taken the lower lines.
 */
#include "generator/batch_template.h"

namespace tolva {

BatchLineOrigin batchLineOrigin(std::int64_t line, std::int64_t entryCount) {
  const std::int64_t n = entryCount;
  using Kind = BatchLineKind;
  if (line < 1 || line > batchLineCount(n)) return {};
  // These positions don't depend on the entry count, so 0 can stand in for it in the constant case
  // labels.
  switch (line) {
    case batchLine(Kind::kLabel, 0): return {Kind::kLabel, 0, {}};
    case batchLine(Kind::kCls, 0): return {Kind::kCls, 0, {kScreenFgLine, kScreenBgLine}};
    case batchLine(Kind::kDrawbox, 0):
      return {Kind::kDrawbox, 0, {kBorderStyleLine, kBoxFgLine, kBoxBgLine, kTextBgLine}};
    case batchLine(Kind::kTitle, 0): return {Kind::kTitle, 0, {kTextFgLine, kTextBgLine, kTitleLine}};
    case batchLine(Kind::kRule, 0): return {Kind::kRule, 0, {kTextFgLine, kTextBgLine}};
    default: break;
  }
  if (line < batchLine(Kind::kScreen, n)) {
    const std::int64_t entry = line - batchLine(Kind::kChoice, n, 0);
    return {Kind::kChoice, entry, {kTextFgLine, kTextBgLine, entryDescriptionLine(entry)}};
  }
  if (line == batchLine(Kind::kScreen, n)) return {Kind::kScreen, 0, {}};
  if (line == batchLine(Kind::kInkey, n)) return {Kind::kInkey, 0, {}};
  if (line == batchLine(Kind::kBlank, n)) return {Kind::kBlank, 0, {}};
  if (line < batchLine(Kind::kElse, n)) {
    const std::int64_t offset = line - batchLine(Kind::kTest, n, 0);
    const std::int64_t entry = offset / 2;
    if (offset % 2 == 0) return {Kind::kTest, entry, {entryKeyLine(entry)}};
    return {Kind::kCommand, entry, {entryCommandLine(entry)}};
  }
  if (line == batchLine(Kind::kElse, n)) return {Kind::kElse, 0, {}};
  if (line == batchLine(Kind::kBeep, n)) return {Kind::kBeep, 0, {}};
  if (line == batchLine(Kind::kGoto, n)) return {Kind::kGoto, 0, {}};
  return {Kind::kEndiff, 0, {}};
}

}  // namespace tolva
