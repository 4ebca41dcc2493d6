// The command line of tolva-preview: FILE [--key K] [--text | --html OUT]
// [--keys] [--strict].
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tolva::preview {

inline constexpr std::string_view kUsage =
    "usage: tolva-preview FILE [--key K] [--keys] [--text | --html OUT.html] [--strict]\n";

struct PreviewOptions {
  enum class Output { kTerminal, kText, kHtml };
  std::string file;
  std::optional<std::string> key;
  Output output = Output::kTerminal;
  std::string htmlPath;
  bool keys = false;  // print the key table
  bool strict = false;
  bool help = false;
};

struct OptionsParse {
  std::optional<PreviewOptions> options;
  std::string error;  // why the command line is refused
};

OptionsParse parsePreviewOptions(const std::vector<std::string>& arguments);

}  // namespace tolva::preview
