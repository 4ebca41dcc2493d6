// The main sequence of tolva-preview: take a batch program (or compile a
// description into one), run it to its INKEY, show the screen, answer
// --key, and report the warnings.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/host_files.h"
#include "platform/raw_keyboard.h"
#include "preview/terminal_colours.h"

namespace tolva::preview {

// Exit statuses.
inline constexpr int kPreviewShown = 0;
inline constexpr int kPreviewFailed = 1;   // nothing to preview, or a bad command line
inline constexpr int kPreviewWarned = 2;   // warnings with --strict

struct PreviewPlatform {
  std::ostream& out;
  std::ostream& err;
  bool outputIsTerminal = false;
  TerminalColours terminalColours = TerminalColours::k16;  // what that terminal takes
  HostFiles& hostFiles;   // the batch program and the page, by host path
  FileSystem& dosFiles;   // descriptions, found as tolva finds them
  // The terminal's keys, raw while the result lives; null without a
  // terminal. Only --live asks for them.
  std::function<std::unique_ptr<RawKeyboard>()> openKeyboard = [] { return nullptr; };
};

int runPreview(const PreviewPlatform& platform, const std::vector<std::string>& arguments);

}  // namespace tolva::preview
