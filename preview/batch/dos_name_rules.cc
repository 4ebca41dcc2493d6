/*
 * Checks one file name against the DOS rules and words the first rule it breaks, or gives an empty
 * text. Characters come first, then the shape around the dot, then the lengths, then device names,
 * so a name with several faults is told of just one.
 */
#include "preview/batch/dos_name_rules.h"

#include "platform/dos_path.h"
#include "preview/batch/batch_text.h"

namespace tolva::preview {
namespace {

constexpr std::string_view kRefused = "\"|+,;<=>[]*?:\\/";
constexpr std::size_t kMostBefore = 8;
constexpr std::size_t kMostAfter = 3;

// The first character DOS or tolva does not take in a name, in words.
std::string refusedCharacter(std::string_view name) {
  for (const char c : name) {
    // Where char is signed, bytes above 127 are negative and would pass for control characters
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (c == ' ') return "a blank";
    if (byte < 32 || byte == 127) return "a control character";
    if (byte > 127) return "a character outside ASCII";
    if (kRefused.find(c) != std::string_view::npos) return quoted(std::string_view(&c, 1));
  }
  return {};
}

}  // namespace

std::string dosNameRuleBroken(std::string_view name) {
  if (const std::string refused = refusedCharacter(name); !refused.empty()) {
    return quoted(name) + " has " + refused + ": a DOS name is letters, digits and ! # $ % & ' ( ) - @ ^ _ ` { } ~";
  }
  const std::size_t dot = name.find('.');
  // Without a dot, find gives npos and substr takes the whole name. An empty name therefore ends
  // at the next check, as one with nothing before the dot.
  const std::string_view before = name.substr(0, dot);
  const std::string_view after = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (before.empty()) return quoted(name) + " has nothing before the dot: a DOS name has 1 to 8 characters there";
  // after starts behind the first dot, so a dot in it is a second one: "a.b.c" leaves "b.c".
  if (after.find('.') != std::string_view::npos) return quoted(name) + " has two dots: a DOS name has at most one";
  if (before.size() > kMostBefore) {
    return quoted(name) + " has " + std::to_string(before.size()) + " characters before the dot: DOS takes at most " +
           std::to_string(kMostBefore) + " (" + quoted(before.substr(0, kMostBefore)) + ")";
  }
  if (after.size() > kMostAfter) {
    return quoted(name) + " has " + std::to_string(after.size()) + " characters after the dot: DOS takes at most " +
           std::to_string(kMostAfter);
  }
  if (const std::string device = dosDeviceName(name); !device.empty()) {
    return quoted(name) + " names the DOS device " + device + ", whatever its extension: DOS reads and writes no file by that name";
  }
  return {};
}

}  // namespace tolva::preview
