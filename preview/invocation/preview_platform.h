// What every mode of tolva-preview runs on: its streams, the host's files,
// the DOS disk and the terminal's keys; and the exit statuses it returns.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string_view>

#include "platform/cell_console.h"
#include "platform/file_system.h"
#include "platform/host_files.h"
#include "platform/raw_keyboard.h"
#include "preview/screen/terminal_colours.h"
#include "preview/source/program_name.h"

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
  // Standard output as a console drawn cell by cell (the Windows console),
  // where screens are shown as its cells instead of a terminal's codes.
  CellConsole* cells = nullptr;
};

// Says why the run fails on standard error, after the program's name, and
// gives the exit status of a failed run.
inline int previewFailed(const PreviewPlatform& platform, std::string_view why) {
  platform.err << kProgram << why << "\n";
  return kPreviewFailed;
}

}  // namespace tolva::preview
