// tolva-preview's modes as peers: each a row of one table, with the option
// that asks for it, the options it takes and the function that runs it.
// The first row whose option is given is the mode run (the show mode when
// none is); a mode given with an option it does not take, another mode's
// among them, is refused with the row's own words.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "preview/invocation/preview_options.h"
#include "preview/invocation/preview_platform.h"

namespace tolva::preview {

enum class Mode {
  kHelp,           // --help: the usage
  kToDescription,  // --to-description OUT FILE: the description of a batch program
  kTree,           // --tree FILE: every menu reachable from FILE
  kLive,           // --live FILE: the menu run on the terminal, key by key
  kShow,           // FILE: the screen, the keys, a key pressed, the warnings
};

struct PreviewMode {
  Mode mode;
  std::string_view name;
  std::optional<Option> option;  // what asks for it; none for the show mode
  bool needsFile;
  OptionSet takes;           // beside FILE and its own option
  std::string_view refusal;  // when given with an option it does not take
  int (*run)(const PreviewPlatform& platform, const PreviewOptions& options);
};

// The rows, in the order they are chosen and checked.
std::span<const PreviewMode> previewModes();

struct ModeChoice {
  const PreviewMode* mode = nullptr;  // null when refused
  std::string refusal;
};

// The mode the options ask for, or why they go together in none.
ModeChoice chooseMode(const PreviewOptions& options);

}  // namespace tolva::preview
