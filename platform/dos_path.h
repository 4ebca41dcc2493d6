// DOS path rules that hold on any host: which names are valid, and how a
// path splits into its components.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure_code.h"

namespace tolva {

// The longest path, counted as given, that a run accepts.
inline constexpr std::size_t kLongestPath = 129;

// The first rule of DOS names a path breaks, and where: what checkDosName
// refuses, told so that a message can name the rule.
struct DosNameFault {
  enum class Rule : std::uint8_t {
    kNone,
    kTooLong,      // more than kLongestPath characters
    kUnprintable,  // a control character or one above 126
    kForbidden,    // one of " | + , ; < = > [ ]
    kWildcard,     // * or ?
    kColon,        // a colon other than a drive letter's
    kLongName,     // more than eight characters before a dot
    kSecondDot     // a second dot within one name
  };
  Rule rule = Rule::kNone;
  std::size_t at = 0;      // the byte at fault, or the start of the name at fault
  std::size_t length = 0;  // the name at fault (kLongName, kSecondDot)
};
DosNameFault findDosNameFault(std::string_view path);

// Checks a path before any file-system access: kBadFileName for a name DOS
// cannot take, kNone for a valid one. A drive letter may begin it.
FailureCode checkDosName(std::string_view path);

// checkDosName for a host without drives: a valid name that begins with a
// drive letter gives kDeviceUnavailable.
FailureCode checkDosPath(std::string_view path);

// True when the path begins with a drive letter and its colon ("q:").
bool hasDriveLetter(std::string_view path);

// A path split at "\" and "/"; empty components are dropped.
struct DosPathParts {
  bool fromRoot = false;  // the path starts with a separator
  std::vector<std::string_view> components;
};
DosPathParts splitDosPath(std::string_view path);

// A component as DOS resolves it: a trailing dot means "no extension", so
// "main." names the file main. "." and ".." stay as they are.
std::string_view withoutTrailingDot(std::string_view component);

// Whether a component is made of dots alone and is neither "." nor "..":
// "..." is no name to DOS (it has a second dot), so it leads nowhere.
bool isDotsAlone(std::string_view component);

// The DOS device a path names ("nul", "c:\temp\NUL.TXT", "lpt1:"): its name
// in upper case, or empty for a file. DOS finds a device by its name alone,
// in any folder and with any extension.
std::string dosDeviceName(std::string_view path);

}  // namespace tolva
