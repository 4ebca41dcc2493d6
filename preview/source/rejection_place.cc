#include "preview/source/rejection_place.h"

#include "description/description_reader.h"
#include "description/menu_description.h"
#include "generator/batch_template.h"
#include "platform/ascii_text.h"
#include "preview/source/description_line_roles.h"

namespace tolva::preview {
namespace {

// The failure tolva reported, and its text.
RejectionPlace failureOf(std::string_view report) {
  // The first code in this list whose message occurs in the report wins, wherever the message
  // stands.
  for (const FailureCode code : {FailureCode::kTooManyEntries, FailureCode::kKeyTooLong, FailureCode::kWrongLineCount,
                                 FailureCode::kSameKey, FailureCode::kUsage, FailureCode::kBadBorderStyle}) {
    if (report.find(rejectionMessage(code)) != std::string_view::npos) return {code, std::string(rejectionMessage(code))};
  }
  const std::string_view subscript = failureText(FailureCode::kSubscriptOutOfRange);
  if (report.find(subscript) != std::string_view::npos) return {FailureCode::kSubscriptOutOfRange, std::string(subscript)};
  // Another report: its first line that says something.
  while (!report.empty()) {
    // Without a line feed the rest of the report is its last line; the min further down then keeps
    // remove_prefix from going past the end.
    const std::size_t end = std::min(report.find('\n'), report.size());
    const std::string_view line = trimmedOfBlanks(report.substr(0, end));
    if (!line.empty()) return {FailureCode::kNone, std::string(line)};
    report.remove_prefix(std::min(end + 1, report.size()));
  }
  return {};
}

std::int64_t entryCount(const std::vector<DescriptionLine>& lines) {
  // Counts whole choices: 15 lines give 7 / 3 = 2. Fewer than 8 lines give 0 or less, and the loop
  // in sameKeyLines does not run.
  return (static_cast<std::int64_t>(lines.size()) - kHeaderLines) / kLinesPerEntry;
}

// The first key line too long for a key, as tolva's first pass meets it.
std::int64_t longKeyLine(const std::vector<DescriptionLine>& lines) {
  for (std::int64_t line = entryKeyLine(1); line <= static_cast<std::int64_t>(lines.size()); line += kLinesPerEntry) {
    if (lines[static_cast<std::size_t>(line - 1)].length > static_cast<std::int64_t>(kKeyWidth)) return line;
  }
  return 0;
}

// The first key line whose key an earlier one has, and that earlier one.
void sameKeyLines(const std::vector<DescriptionLine>& lines, RejectionPlace& place) {
  // When no two keys are equal, both lines in place stay 0.
  const std::int64_t entries = entryCount(lines);
  for (std::int64_t later = 2; later <= entries; ++later) {
    for (std::int64_t earlier = 1; earlier < later; ++earlier) {
      if (lines[static_cast<std::size_t>(entryKeyLine(earlier) - 1)].start ==
          lines[static_cast<std::size_t>(entryKeyLine(later) - 1)].start) {
        place.line = entryKeyLine(later);
        place.otherLine = entryKeyLine(earlier);
        return;
      }
    }
  }
}

}  // namespace

RejectionPlace rejectionPlace(std::string_view report, const std::vector<DescriptionLine>& lines) {
  RejectionPlace place = failureOf(report);
  const auto count = static_cast<std::int64_t>(lines.size());
  switch (place.code) {
    case FailureCode::kKeyTooLong: place.line = longKeyLine(lines); break;
    case FailureCode::kWrongLineCount: {
      const std::int64_t look = describeLines(lines).lineToLookAt;
      // Without a line to look at from the line roles, the last line is used.
      place.line = look != 0 ? look : count;
      break;
    }
    case FailureCode::kTooManyEntries: place.line = entryDescriptionLine(kMaxEntries + 1); break;
    case FailureCode::kSubscriptOutOfRange: place.line = count > 0 ? kTitleLine : 0; break;
    case FailureCode::kBadBorderStyle: place.line = kBorderStyleLine; break;
    case FailureCode::kSameKey: sameKeyLines(lines, place); break;
    default: break;
  }
  // A fixed position can lie past the lines given, as 66 for choice 20 may; with no lines at all
  // the result is 0, no line.
  if (place.line > count) place.line = count;
  return place;
}

}  // namespace tolva::preview
