/*
 * Words the fault that findDosNameFault reports for a path as a sentence that says what is wrong
 * and how to mend it. The fault's position counts from the start of the whole path, and its length
 * marks out the name to quote. The helpers turn that position into a character number, a readable
 * byte or a shorter name to suggest.
 */
#include "preview/batch/dos_name_explanation.h"

#include "platform/dos_path.h"
#include "preview/batch/batch_text.h"

namespace tolva::preview {
namespace {

using Rule = DosNameFault::Rule;

constexpr std::size_t kLongestName = 8;  // before the dot

// The position counts from 0 and the message from 1.
std::string at(const DosNameFault& fault) { return " (character " + std::to_string(fault.at + 1) + ")"; }

std::string byteText(std::string_view path, const DosNameFault& fault) {
  // byteName is empty for a printable character, which is then quoted as it stands.
  const std::string named = byteName(path[fault.at]);
  return named.empty() ? quoted(path.substr(fault.at, 1)) : named;
}

// The name at fault cut to eight characters before its extension.
std::string withinEight(std::string_view name) {
  // The last dot starts the extension, which is kept whole: "utilities.mnu" becomes
  // "utilitie.mnu".
  const std::size_t dot = name.rfind('.');
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
  return std::string(name.substr(0, kLongestName)) + std::string(extension);
}

}  // namespace

std::optional<std::string> dosNameFaultText(std::string_view path) {
  const DosNameFault fault = findDosNameFault(path);
  const std::string_view name = path.substr(fault.at, fault.length);
  switch (fault.rule) {
    case Rule::kNone: return std::nullopt;
    case Rule::kTooLong:
      return "the path is " + std::to_string(path.size()) + " characters long, and DOS takes at most " +
             std::to_string(kLongestPath) + ": give a shorter path, or keep the menus in a folder nearer the root";
    case Rule::kUnprintable:
      return "the name holds " + byteText(path, fault) + at(fault) +
             ", and DOS names hold no control characters and none above 126: rename the file with letters and "
             "digits only";
    case Rule::kForbidden:
      return "the name holds " + byteText(path, fault) + at(fault) +
             ", one of the characters \" | + , ; < = > [ ] that DOS names cannot hold: rename the file without it";
    case Rule::kWildcard:
      return "the name holds " + byteText(path, fault) + at(fault) +
             ", which DOS reads as a wildcard (* and ? stand for any characters): rename the file without it";
    case Rule::kColon:
      return "the name holds a colon" + at(fault) +
             ", and DOS takes one only after a drive letter at the start (c:): rename the file without it";
    case Rule::kLongName: {
      // The sentence counts what stands before the first dot, so it needs a name that has one.
      const std::size_t before = name.find('.');
      return quoted(name) + " has " + std::to_string(before) + " characters before its dot, and a DOS name has at "
             "most 8 there: DOS takes the characters after the eighth as the extension, so the dot is a second "
             "one. Give it a name of at most 8 characters, such as " + quoted(withinEight(name));
    }
    case Rule::kSecondDot:
      // The suggestion ends just before the second dot: for "menu.old.btm" the dots are at 4 and
      // 8, so it offers "menu.old".
      return quoted(name) + " has two dots, and a DOS name has one at most, before its extension: rename it "
             "with one dot, such as " + quoted(name.substr(0, name.find('.', name.find('.') + 1)));
  }
  return std::nullopt;
}

}  // namespace tolva::preview
