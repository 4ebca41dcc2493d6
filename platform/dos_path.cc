/*
 * Judges and splits DOS paths by their text alone, without touching a disk. A path is tested for
 * length, then byte by byte, then name by name, and the first fault found decides the answer; the
 * simpler checks reduce that fault to a failure code. Components are views into the caller's path,
 * so the path must outlive them.
 */
#include "platform/dos_path.h"

#include "platform/ascii_text.h"

namespace tolva {
namespace {

constexpr std::string_view kForbidden = "\"|+,;<=>[]";
constexpr std::string_view kWildcards = "*?";

bool isSeparator(char c) { return c == '\\' || c == '/'; }

using Rule = DosNameFault::Rule;

// The rule a single byte of the path breaks, if any.
Rule ruleOfByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 32 || byte > 126) return Rule::kUnprintable;
  if (kForbidden.find(c) != std::string_view::npos) return Rule::kForbidden;
  if (kWildcards.find(c) != std::string_view::npos) return Rule::kWildcard;
  if (c == ':') return Rule::kColon;
  return Rule::kNone;
}

// One name of the path: at most eight characters before its dot and no
// second dot; "." and ".." are ordinary steps.
Rule ruleOfComponent(std::string_view name) {
  if (name == "." || name == "..") return Rule::kNone;
  const auto dot = name.find('.');
  if (dot == std::string_view::npos) return Rule::kNone;
  // The dot's index equals the number of characters before it, so index 8 still passes;
  // "longfilename.txt" has it at 12.
  if (dot > 8) return Rule::kLongName;
  return name.find('.', dot + 1) == std::string_view::npos ? Rule::kNone : Rule::kSecondDot;
}

}  // namespace

bool hasDriveLetter(std::string_view path) {
  return path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':';
}

DosNameFault findDosNameFault(std::string_view path) {
  if (path.size() > kLongestPath) return DosNameFault{Rule::kTooLong, 0, path.size()};
  // Skipping the drive's two bytes lets its colon pass, while in "c:\a:b" the second colon is
  // reported at 4.
  const std::size_t from = hasDriveLetter(path) ? 2 : 0;
  for (std::size_t i = from; i < path.size(); ++i) {
    if (const Rule rule = ruleOfByte(path[i]); rule != Rule::kNone) return DosNameFault{rule, i, 1};
  }
  for (const auto name : splitDosPath(path.substr(from)).components) {
    if (const Rule rule = ruleOfComponent(name); rule != Rule::kNone) {
      // The name is a view into path itself, so the pointer difference counts from the start of
      // the whole path, drive letter included.
      return DosNameFault{rule, static_cast<std::size_t>(name.data() - path.data()), name.size()};
    }
  }
  return {};
}

FailureCode checkDosName(std::string_view path) {
  return findDosNameFault(path).rule == Rule::kNone ? FailureCode::kNone : FailureCode::kBadFileName;
}

FailureCode checkDosPath(std::string_view path) {
  // A bad name outranks the drive: "c:a*b" gives kBadFileName, "c:ab" kDeviceUnavailable.
  if (const FailureCode name = checkDosName(path); name != FailureCode::kNone) return name;
  return hasDriveLetter(path) ? FailureCode::kDeviceUnavailable : FailureCode::kNone;
}

DosPathParts splitDosPath(std::string_view path) {
  DosPathParts parts;
  parts.fromRoot = !path.empty() && isSeparator(path.front());
  std::size_t start = 0;
  // Going one step past the end stores a last component that has no separator after it; the size
  // test comes first so that path[i] is not read there.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || isSeparator(path[i])) {
      if (i > start) parts.components.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

bool isDotsAlone(std::string_view component) {
  return component.size() > 2 && component.find_first_not_of('.') == std::string_view::npos;
}

std::string_view withoutTrailingDot(std::string_view component) {
  // Without this, "." would be cut to nothing and ".." to ".".
  if (component == "." || component == "..") return component;
  if (!component.empty() && component.back() == '.') component.remove_suffix(1);
  return component;
}

std::string dosDeviceName(std::string_view path) {
  static constexpr std::string_view kDevices[] = {"AUX",  "CLOCK$", "COM1", "COM2", "COM3", "COM4", "CON",
                                                  "LPT1", "LPT2",   "LPT3", "NUL",  "PRN"};
  // The closing colon must go before the folder search, which would take it for a drive's and
  // leave an empty name.
  if (path.ends_with(':')) path.remove_suffix(1);  // "lpt1:"
  const std::size_t folder = path.find_last_of("\\/:");
  if (folder != std::string_view::npos) path.remove_prefix(folder + 1);
  // "c:\temp\nul.txt" is down to "nul.txt" here and becomes "NUL"; without a dot, find gives npos
  // and the whole name is taken.
  const std::string name = upperCased(path.substr(0, path.find('.')));
  for (const std::string_view device : kDevices) {
    if (name == device) return name;
  }
  return {};
}

}  // namespace tolva
