// The command line of tolva-preview as given: FILE and the options, each
// read from its words. Which mode they ask for, and which options go
// together, the table of modes says (preview/modes/preview_modes.h).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preview/batch/warning_code.h"

namespace tolva::preview {

inline constexpr std::string_view kUsage =
    "usage: tolva-preview FILE [--key K]... [--keys] [--echo on|off] [--text | --html OUT.html] [--strict]\n"
    "                     [--allow CODE]... [--watch] [--drive L=DIR]... [--path DOSPATH]\n"
    "       tolva-preview --live FILE [--echo on|off] [--allow CODE]... [--drive L=DIR]... [--path DOSPATH]\n"
    "       tolva-preview --tree FILE [--echo on|off] [--strict] [--allow CODE]... [--watch] [--drive L=DIR]...\n"
    "                     [--path DOSPATH]\n"
    "       tolva-preview --to-description OUT.mnu FILE.btm [--force] [--draft]\n";

// What a command line can hold; --text and --html are one (the output).
enum class Option : std::uint8_t {
  kFile, kKey, kKeys, kEcho, kOutput, kStrict, kDrive, kPath, kHelp, kToDescription, kTree, kLive, kForce, kDraft,
  kAllow, kWatch,
};

// A set of options.
class OptionSet {
 public:
  constexpr OptionSet() = default;
  constexpr OptionSet(std::initializer_list<Option> options) {
    for (const Option option : options) add(option);
  }
  constexpr void add(Option option) { bits_ |= bit(option); }
  constexpr bool has(Option option) const { return (bits_ & bit(option)) != 0; }
  // Whether every option here is in other.
  constexpr bool within(OptionSet other) const { return (bits_ & ~other.bits_) == 0; }

 private:
  static constexpr std::uint32_t bit(Option option) { return std::uint32_t{1} << static_cast<unsigned>(option); }

  std::uint32_t bits_ = 0;
};

struct PreviewOptions {
  enum class Output { kTerminal, kText, kHtml };
  OptionSet given;  // what the command line holds
  std::string file;
  std::vector<std::string> pressed;  // --key K, in the order they are pressed
  // Batch echo: on as typed at the 4DOS prompt, off (the default) as started
  // from a batch file that turned it off, such as AUTOEXEC.BAT.
  bool echoOn = false;
  Output output = Output::kTerminal;
  std::string htmlPath;
  bool keys = false;  // print the key table
  std::vector<std::string> drives;  // --drive L=DIR, in order
  std::optional<std::string> path;  // --path: PATH on the DOS machine
  // Write the description of the batch program FILE here instead.
  std::optional<std::string> descriptionPath;
  // ... even over a description there that holds other bytes.
  bool force = false;
  // ... drafted from any menu program, as far as the preview reads it.
  bool draft = false;
  bool strict = false;
  // --allow CODE: the kinds of warning left out, and not failing --strict.
  std::vector<WarningCode> allowed;
  bool watch = false;  // draw again each time FILE (or a menu of the tree) changes
};

struct OptionsParse {
  std::optional<PreviewOptions> options;
  std::string error;  // why the command line is refused
};

// Reads each word: an option, its value, or FILE.
OptionsParse parsePreviewOptions(const std::vector<std::string>& arguments);

}  // namespace tolva::preview
