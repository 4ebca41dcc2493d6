/*
 * Explains in one sentence why a file name does not do as a DOS name and asks for it to be
 * renamed, or gives an empty string when no rule is broken. Blanks inside the name are looked for
 * first; dosNameFault judges the rest, and its rule picks the wording.
 */
#include "preview/source/dos_name_hint.h"

#include "platform/ascii_text.h"
#include "platform/dos_path.h"

namespace tolva::preview {
namespace {

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string characterRule(char c) {
  // Where char is signed, a byte such as 0x82 would be negative and pass for a control character.
  const auto byte = static_cast<unsigned char>(c);
  std::string has;
  if (byte > 126) {
    has = "a character beyond ASCII";
  } else if (byte < 32) {
    has = "a control character";
  } else {
    has = quoted(std::string_view(&c, 1));
  }
  return "a DOS name has only printable ASCII characters and none of \" | + , ; < = > [ ] * ? :, and this one "
         "has " + has;
}

}  // namespace

// Blanks at either end do not count, as they are trimmed first.
bool hasInnerBlank(std::string_view name) { return trimmedOfBlanks(name).find(' ') != std::string_view::npos; }

std::string dosNameHint(std::string_view name) {
  const std::string_view trimmed = trimmedOfBlanks(name);
  std::string rule;
  if (hasInnerBlank(trimmed)) {
    rule = "a DOS name has no blank, and tolva would read " + quoted(trimmed) + " as more than one name";
  } else {
    const DosNameFault fault = dosNameFault(trimmed);
    switch (fault.rule) {
      case DosNameFault::Rule::kNone:
        // Returning here keeps the advice to rename off a name without fault.
        return {};
      case DosNameFault::Rule::kTooLong:
        rule = "a DOS path has at most " + std::to_string(kLongestPath) + " characters, and this one has " +
               std::to_string(trimmed.size());
        break;
      case DosNameFault::Rule::kCharacter:
        rule = characterRule(fault.character);
        break;
      case DosNameFault::Rule::kLongName:
        rule = "a DOS name has at most eight characters before its dot, and " + quoted(fault.name) + " has " +
               std::to_string(fault.name.find('.'));
        break;
      case DosNameFault::Rule::kSecondDot:
        rule = "a DOS name has at most one dot, and " + quoted(fault.name) + " has more";
        break;
    }
  }
  return rule + "; rename the file";
}

}  // namespace tolva::preview
