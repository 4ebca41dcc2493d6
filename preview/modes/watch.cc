#include "preview/modes/watch.h"

#include <memory>

namespace tolva::preview {
namespace {

// How long the keys are waited for before the files are looked at again.
constexpr int kLookEveryMs = 250;
constexpr std::size_t kBytesSummed = 64 * 1024;
constexpr char kCtrlC = '\x03';

enum class Next { kDrawAgain, kEnd };

// Waits until what draw() was made from changes (draw again), or a key ends
// the watch.
Next waitForChange(RawKeyboard& keyboard, const std::function<std::string()>& look, const std::string& drawn) {
  for (;;) {
    if (keyboard.keyWithin(kLookEveryMs)) {
      const std::optional<std::string> keys = keyboard.read();
      if (!keys) return Next::kEnd;                // the terminal hung up
      if (keys->empty()) return Next::kDrawAgain;  // continued, or a new window size
      if (keys->find_first_of(std::string{kCtrlC, 'q', 'Q'}) != std::string::npos) return Next::kEnd;
      continue;
    }
    if (look() != drawn) return Next::kDrawAgain;
  }
}

}  // namespace

std::string hostFileSum(HostFiles& files, const std::string& path) {
  const HostFileRead read = files.readStart(path, kBytesSummed);
  if (read.failure != FailureCode::kNone) return "none\n";
  return std::to_string(read.size) + "\n" + read.bytes + "\n";
}

int watchUntilBreak(const PreviewPlatform& platform, std::string_view watched, const std::function<void()>& draw,
                    const std::function<std::string()>& look) {
  std::unique_ptr<RawKeyboard> keyboard = platform.openKeyboard();
  if (!keyboard) return previewFailed(platform, "--watch needs a terminal: standard input and standard output must both be one");
  for (;;) {
    // A console's cells are drawn below what is there; a terminal is blanked.
    if (platform.cells == nullptr) platform.out << "\x1b[0m\x1b[H\x1b[2J";
    platform.out << "tolva-preview --watch: drawn again each time " << watched << " changes; Ctrl-C or q ends it.\n";
    platform.out.flush();
    const std::string drawn = look();
    draw();
    platform.out.flush();
    platform.err.flush();
    if (waitForChange(*keyboard, look, drawn) == Next::kEnd) break;
  }
  keyboard.reset();
  // The terminal's own colours, and its prompt on the last row, under the screen.
  platform.out << (platform.cells == nullptr ? "\x1b[0m\x1b[999;1H\n" : "\n");
  platform.out.flush();
  return kPreviewShown;
}

}  // namespace tolva::preview
