#include "preview/modes/watch.h"

#include <memory>

namespace tolva::preview {
namespace {

// How long the keys are waited for before the files are looked at again.
constexpr int kLookEveryMs = 250;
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

// Each drawing in place: the terminal, or the console's window, blanked and
// the cursor at its top.
void blankForDrawing(const PreviewPlatform& platform) {
  if (platform.cells == nullptr) {
    platform.out << "\x1b[0m\x1b[H\x1b[2J";
  } else {
    platform.cells->showInWindow(CellBlock{}, {});
  }
}

// The terminal's own colours, and its prompt on the last row, under the
// screen.
void leaveForThePrompt(const PreviewPlatform& platform) {
  if (platform.cells == nullptr) {
    platform.out << "\x1b[0m\x1b[999;1H\n";
  } else {
    platform.cells->placeCursor(platform.cells->windowSize().rows - 1);
    platform.out << "\n";
  }
  platform.out.flush();
}

}  // namespace

std::string versionText(const std::optional<FileVersion>& version) {
  if (!version) return "none\n";
  std::string text = std::to_string(version->size);
  for (const std::uint64_t mark : version->marks) text += " " + std::to_string(mark);
  return text + "\n";
}

int watchUntilBreak(const PreviewPlatform& platform, std::string_view watched, const std::function<void()>& draw,
                    const std::function<std::string()>& look) {
  std::unique_ptr<RawKeyboard> keyboard = platform.openKeyboard();
  if (!keyboard) return previewFailed(platform, "--watch needs a terminal: standard input and standard output must both be one");
  for (;;) {
    blankForDrawing(platform);
    platform.out << "tolva-preview --watch: drawn again each time " << watched << " changes; Ctrl-C or q ends it.\n";
    platform.out.flush();
    const std::string drawn = look();
    draw();
    platform.out.flush();
    platform.err.flush();
    if (waitForChange(*keyboard, look, drawn) == Next::kEnd) break;
  }
  keyboard.reset();
  leaveForThePrompt(platform);
  return kPreviewShown;
}

}  // namespace tolva::preview
