#include "generator/batch_template.h"

namespace tolva {

BatchLineOrigin batchLineOrigin(std::int64_t line, std::int64_t entryCount) {
  const std::int64_t n = entryCount;
  using Kind = BatchLineKind;
  if (line < 1 || line > batchLineCount(n)) return {};
  switch (line) {
    case 1: return {Kind::kLabel, 0, {}};
    case 2: return {Kind::kCls, 0, {kScreenFgLine, kScreenBgLine}};
    case 3: return {Kind::kDrawbox, 0, {kBorderStyleLine, kBoxFgLine, kBoxBgLine, kTextBgLine}};
    case 4: return {Kind::kTitle, 0, {kTextFgLine, kTextBgLine, kTitleLine}};
    case 5: return {Kind::kRule, 0, {kTextFgLine, kTextBgLine}};
    default: break;
  }
  if (line <= n + 5) {
    const std::int64_t entry = line - 5;
    return {Kind::kChoice, entry, {kTextFgLine, kTextBgLine, entryDescriptionLine(entry)}};
  }
  if (line == n + 6) return {Kind::kScreen, 0, {}};
  if (line == n + 7) return {Kind::kInkey, 0, {}};
  if (line == n + 8) return {Kind::kBlank, 0, {}};
  if (line <= 3 * n + 8) {
    // Line n + 7 + 2i tests entry i's key, line n + 8 + 2i runs its command.
    const std::int64_t offset = line - n - 7;
    const std::int64_t entry = offset / 2;
    if (offset % 2 == 0) return {Kind::kTest, entry, {entryKeyLine(entry)}};
    return {Kind::kCommand, entry, {entryCommandLine(entry)}};
  }
  if (line == 3 * n + 9) return {Kind::kElse, 0, {}};
  if (line == 3 * n + 10) return {Kind::kBeep, 0, {}};
  if (line == 3 * n + 11) return {Kind::kGoto, 0, {}};
  return {Kind::kEndiff, 0, {}};
}

}  // namespace tolva
