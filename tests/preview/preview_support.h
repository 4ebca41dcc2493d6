// What the preview tests share: tolva-preview run in-process on a memory
// disk, menu descriptions to feed it, and screens written as their
// non-blank rows.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run_tolva.h"
#include "platform/memory_console.h"
#include "platform/memory_file_system.h"
#include "platform/memory_host_files.h"
#include "preview/modes/run_preview.h"
#include "tests/support/dos_text.h"

namespace tolva::testing {

// What a run of tolva-preview gave.
struct PreviewRun {
  int exitStatus = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// A stream buffer that takes nothing, as a full disk or a closed stream.
class LostBuffer final : public std::streambuf {
 protected:
  int overflow(int) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// A host whose one disk is in memory: tolva-preview runs in its folder
// /work, and the files written there are on the disk both by host path and
// by DOS path, as on a real host.
class MemoryHost {
 public:
  MemoryFileSystem disk;
  MemoryHostFiles hostFiles{disk, "/work"};
  bool outputIsTerminal = false;
  preview::TerminalColours terminalColours = preview::TerminalColours::k16;
  std::function<std::unique_ptr<RawKeyboard>()> openKeyboard = [] { return nullptr; };
  // Standard output, or standard error, loses all that is written to it.
  bool outputLost = false;
  bool errorsLost = false;

  // The host path of the folder the runs are in, as the host shows it.
  std::string path() const { return "/work"; }
  // Writes a file below the folder, its folders made.
  void write(std::string_view relative, std::string_view bytes) {
    const std::string key = hostFiles.keyOf(relative);
    for (std::size_t slash = key.find('/'); slash != std::string::npos; slash = key.find('/', slash + 1)) {
      disk.directories.insert(key.substr(0, slash));
    }
    disk.files[key] = std::string(bytes);
  }
  // The bytes of a file below the folder; empty when there is none.
  std::string read(std::string_view relative) const {
    const auto found = disk.files.find(hostFiles.keyOf(relative));
    return found == disk.files.end() ? std::string() : found->second;
  }
  // Copies the files below a folder of the real disk into the folder.
  void copy(const std::filesystem::path& from) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(from)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      write(entry.path().lexically_relative(from).generic_string(),
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
  }
  // The names in the folder, sorted, one a line.
  std::string listing() const {
    std::set<std::string> names;
    for (const auto& [key, bytes] : disk.files) names.insert(key.substr(0, key.find('/')));
    for (const std::string& key : disk.directories) names.insert(key.substr(0, key.find('/')));
    std::string out;
    for (const std::string& name : names) out += name + "\n";
    return out;
  }

  // Runs tolva on the disk with this command tail; its exit status.
  int tolva(std::string_view commandTail) {
    MemoryConsole console;
    return runTolva(Platform{console, disk}, commandTail);
  }

  // Runs tolva-preview with these arguments, as main does.
  PreviewRun run(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    LostBuffer lost;
    if (outputLost) out.basic_ios::rdbuf(&lost);
    if (errorsLost) err.basic_ios::rdbuf(&lost);
    const preview::PreviewPlatform platform{out, err, outputIsTerminal, terminalColours, hostFiles, disk, openKeyboard};
    PreviewRun run;
    run.exitStatus = preview::runPreview(platform, arguments);
    run.out = out.str();
    run.err = err.str();
    return run;
  }
};

// tolva-preview run in-process on a copy of a folder of the real disk.
inline PreviewRun runOnCopyOf(const std::filesystem::path& folder, const std::vector<std::string>& arguments) {
  MemoryHost host;
  host.copy(folder);
  return host.run(arguments);
}

// A description with DOS line ends: the six colours, style and title, then
// per choice its text, command and key.
inline std::string description(std::string_view style, std::string_view title,
                               const std::vector<std::vector<std::string>>& choices,
                               std::vector<std::string> colours = {"white", "black", "yellow", "blue",
                                                                   "bright white", "blue"}) {
  std::vector<std::string> lines = std::move(colours);
  lines.emplace_back(style);
  lines.emplace_back(title);
  for (const auto& choice : choices) lines.insert(lines.end(), choice.begin(), choice.end());
  return dosText(lines);
}

// The rows of examples/demo's box as the --text form shows them (6 to 16),
// with waitRow on the row where its INKEY waits.
inline std::map<int, std::string> demoBoxRows(const std::string& waitRow) {
  const std::string left(28, ' ');
  std::string wait = waitRow;
  wait.resize(19, ' ');
  return {
      {6, left + "╔═════════════════════╗"},  {7, left + "║                     ║"},
      {8, left + "║      Main Menu      ║"},  {9, left + "║ ─────────────────── ║"},
      {10, left + "║ W  WordPerfect      ║"}, {11, left + "║ L  Lotus 1-2-3      ║"},
      {12, left + "║ N  Norton Commander ║"}, {13, left + "║ D  Doom             ║"},
      {14, left + "║ X  Exit to DOS      ║"}, {15, left + "║ " + wait + " ║"},
      {16, left + "╚═════════════════════╝"},
  };
}

// The --text form of a screen whose rows are blank but for those given.
inline std::string screenText(const std::map<int, std::string>& rows) {
  std::string text;
  for (int row = 0; row < 25; ++row) {
    const auto found = rows.find(row);
    if (found != rows.end()) text += found->second;
    text += '\n';
  }
  return text;
}

}  // namespace tolva::testing
