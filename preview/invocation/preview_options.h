// The command line of tolva-preview: FILE [--key K] [--keys] [--echo on|off]
// [--text | --html OUT] [--strict], or --live FILE, or --to-description OUT
// FILE.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tolva::preview {

inline constexpr std::string_view kUsage =
    "usage: tolva-preview FILE [--key K] [--keys] [--echo on|off] [--text | --html OUT.html] [--strict]\n"
    "                     [--drive L=DIR]... [--path DOSPATH]\n"
    "       tolva-preview --live FILE [--echo on|off] [--drive L=DIR]... [--path DOSPATH]\n"
    "       tolva-preview --tree FILE [--echo on|off] [--strict] [--drive L=DIR]... [--path DOSPATH]\n"
    "       tolva-preview --to-description OUT.mnu FILE.btm\n";

struct PreviewOptions {
  enum class Output { kTerminal, kText, kHtml };
  std::string file;
  std::optional<std::string> key;
  // Batch echo: on as typed at the 4DOS prompt, off (the default) as started
  // from a batch file that turned it off, such as AUTOEXEC.BAT.
  bool echoOn = false;
  Output output = Output::kTerminal;
  std::string htmlPath;
  bool keys = false;  // print the key table
  bool live = false;  // run the menu on the terminal, key by key
  bool tree = false;  // --tree: every menu reachable from FILE
  std::vector<std::string> drives;  // --drive L=DIR, in order
  std::optional<std::string> path;  // --path: PATH on the DOS machine
  // Write the description of the batch program FILE here instead.
  std::optional<std::string> descriptionPath;
  bool strict = false;
  bool help = false;
};

struct OptionsParse {
  std::optional<PreviewOptions> options;
  std::string error;  // why the command line is refused
};

OptionsParse parsePreviewOptions(const std::vector<std::string>& arguments);

}  // namespace tolva::preview
