// A batch menu run as 4DOS runs it, up to the key it waits for: the screen
// as it stands then, the keys it answers to, the warnings, and what a key
// pressed there leads to. tolva-preview and the browser page both show this.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preview/key_table.h"
#include "preview/screen.h"
#include "preview/warning.h"

namespace tolva::preview {

struct MenuPreview {
  Screen screen;
  bool waits = false;              // an INKEY waits; else the screen is the one at the end
  KeyTable keys;                   // read only when waits
  std::vector<Warning> warnings;   // in order of their lines
  std::string pressLine;           // "Key W: 4DOS runs: ..." when a key was pressed
};

// batchPath is the path the program was read from or would be written to;
// pressed is the stored value of the key to press (see key_names.h).
MenuPreview previewMenu(std::string_view program, std::string_view batchPath,
                        const std::optional<std::string>& pressed);

}  // namespace tolva::preview
