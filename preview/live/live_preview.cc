// The terminal's side of the live preview: keys read raw and decoded, the
// menu stack pressed, and its screen drawn with the status rows under it.
#include "preview/live/live_preview.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ascii_text.h"
#include "preview/batch/dos_drives.h"
#include "preview/live/terminal_keys.h"
#include "preview/menu/menu_stack.h"
#include "preview/screen/cp437.h"
#include "preview/screen/screen_text.h"
#include "preview/source/batch_source.h"

namespace tolva::preview {
namespace {

// Warnings shown when the terminal does not say how many rows it has.
constexpr int kWarningRowsUnknown = 5;
constexpr char kBell = '\a';

class LivePreview {
 public:
  LivePreview(const PreviewPlatform& platform, RawKeyboard& keyboard, MenuStack& menus)
      : platform_(platform), keyboard_(keyboard), menus_(menus) {}

  void run();
  // The last row the status took.
  int lastRow() const { return lastRow_; }

 private:
  struct KeyRead {
    enum What { kKey, kEnd, kDrawAgain } what;
    TerminalKey key;
    std::string sent;  // the bytes of the key
  };
  KeyRead readKey();
  void ringBells();
  void draw();
  // Blanks the terminal, for a screen drawn afresh (a console's cells need not).
  void clear();
  std::vector<std::string> statusLines(const TerminalSize& size, int width) const;
  void addEventLines(std::vector<std::string>& lines, std::size_t most, int width) const;

  const PreviewPlatform& platform_;
  RawKeyboard& keyboard_;
  MenuStack& menus_;
  std::string note_;        // what the terminal sent that is no key, told in place of the stack's event
  std::string pending_;     // bytes read and not yet taken as a key
  bool inputEnded_ = false;
  int lastRow_ = kLiveRows;
};

void LivePreview::clear() {
  if (platform_.cells == nullptr) platform_.out << "\x1b[H\x1b[2J";
}

void LivePreview::run() {
  clear();
  menus_.start();
  ringBells();
  for (;;) {
    draw();
    const KeyRead read = readKey();
    if (read.what == KeyRead::kEnd) return;
    if (read.what == KeyRead::kDrawAgain) {
      // Stopped and continued, or the window changed size: the shell may
      // have written over the screen, or the terminal moved it.
      clear();
      continue;
    }
    const TerminalKey& key = read.key;
    if (key.kind == TerminalKey::Kind::kLeave) return;
    if (key.kind == TerminalKey::Kind::kNoPcKey) {
      note_ = "The terminal sent " + spelledBytes(read.sent) +
              ", a key a PC keyboard does not have; nothing was pressed.";
      continue;
    }
    note_.clear();
    menus_.press(key.stored);
    ringBells();
  }
}

void LivePreview::ringBells() { platform_.out << std::string(static_cast<std::size_t>(menus_.beeps()), kBell); }

LivePreview::KeyRead LivePreview::readKey() {
  for (;;) {
    if (pending_.empty()) {
      if (inputEnded_) return {KeyRead::kEnd, {}, {}};
      const std::optional<std::string> read = keyboard_.read();
      if (!read) return {KeyRead::kEnd, {}, {}};
      if (read->empty()) return {KeyRead::kDrawAgain, {}, {}};
      pending_ = *read;
    }
    std::optional<TerminalKey> key = firstTerminalKey(pending_, true);
    if (!key) {
      // The start of a longer key: the rest comes at once, or it is all.
      if (keyboard_.moreOfTheKeyComes()) {
        const std::optional<std::string> more = keyboard_.read();
        if (!more) inputEnded_ = true;
        pending_ += more.value_or("");
        if (!inputEnded_) continue;
      }
      key = firstTerminalKey(pending_, false);
    }
    std::string sent = pending_.substr(0, key->length);
    pending_.erase(0, key->length);
    return {KeyRead::kKey, *key, std::move(sent)};
  }
}

// A line of the status, cut to the terminal's width, in code page 437 until shown.
std::string statusRow(int row, std::string_view text) {
  return "\x1b[" + std::to_string(row) + ";1H\x1b[0m" + utf8OfCp437(text) + "\x1b[K";
}

// What the last key did, over as many rows as it takes and the terminal
// has, each cut at width.
void LivePreview::addEventLines(std::vector<std::string>& lines, std::size_t most, int width) const {
  std::string_view event = note_.empty() ? menus_.event() : note_;
  do {
    std::size_t cut = event.size();
    if (cut > static_cast<std::size_t>(width)) {
      cut = event.substr(0, static_cast<std::size_t>(width) + 1).rfind(' ');
      if (cut == 0 || cut == std::string_view::npos) cut = static_cast<std::size_t>(width);
    }
    lines.emplace_back(event.substr(0, cut));
    event = withoutLeadingBlanks(event.substr(cut));
  } while (!event.empty() && lines.size() < most);
}

// The rows under the screen, in code page 437, each cut at width: the menu
// that waits, what the last key did, and as many warnings as the terminal
// has rows for.
std::vector<std::string> LivePreview::statusLines(const TerminalSize& size, int width) const {
  const int warningRows = size.rows > 0 ? size.rows - kLiveRows : kWarningRowsUnknown;
  const std::size_t most = static_cast<std::size_t>(kLiveRows - kScreenRows + std::max(warningRows, 0));
  std::vector<std::string> lines{menus_.menuLine() + " " + std::string(kLeaveKeyName) + " leaves the live preview."};
  addEventLines(lines, most, width);
  const std::vector<std::string>& warnings = menus_.warnings();
  for (std::size_t i = 0; i < warnings.size() && lines.size() < most; ++i) {
    const bool last = lines.size() + 1 == most && i + 1 < warnings.size();
    lines.push_back(last ? "... and " + std::to_string(warnings.size() - i) +
                               " more warnings (tolva-preview FILE lists them all)"
                         : warnings[i]);
  }
  for (std::string& line : lines) {
    if (line.size() > static_cast<std::size_t>(width)) line.resize(static_cast<std::size_t>(width));
  }
  return lines;
}

void LivePreview::draw() {
  const TerminalSize size = keyboard_.size();
  const int width = size.columns > 0 ? size.columns : kLiveColumns;
  const std::vector<std::string> lines = statusLines(size, width);
  lastRow_ = kScreenRows + static_cast<int>(lines.size());
  if (platform_.cells != nullptr) {
    // The console's own cells, the rows under the screen in its own colours.
    std::vector<std::string> below;
    for (const std::string& line : lines) below.push_back(utf8OfCp437(line));
    platform_.out.flush();
    platform_.cells->showInWindow(consoleCellsOf(menus_.screen()), below);
    return;
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += statusRow(kScreenRows + 1 + static_cast<int>(i), lines[i]);
  out += "\x1b[J";
  // The screen comes last, so that the terminal's cursor stays where 4DOS
  // leaves its own.
  out += "\x1b[H" + ansiScreenText(menus_.screen(), platform_.terminalColours);
  platform_.out << out;
  platform_.out.flush();
}

// Why the terminal cannot hold the live preview; nothing when it can.
std::optional<std::string> terminalRefusal(const std::unique_ptr<RawKeyboard>& keyboard) {
  if (!keyboard) return "--live needs a terminal: standard input and standard output must both be one";
  const TerminalSize size = keyboard->size();
  if (size.rows > 0 && (size.rows < kLiveRows || size.columns < kLiveColumns)) {
    return "--live needs a terminal of at least " + std::to_string(kLiveColumns) + " columns and " +
           std::to_string(kLiveRows) + " rows (the screen and its status line); this one has " +
           std::to_string(size.columns) + " columns and " + std::to_string(size.rows) + " rows";
  }
  return std::nullopt;
}

}  // namespace

int runLivePreview(const PreviewPlatform& platform, const PreviewOptions& options) {
  std::unique_ptr<RawKeyboard> keyboard = platform.openKeyboard();
  // The keyboard gives the terminal back before anything is said.
  if (const std::optional<std::string> refused = terminalRefusal(keyboard)) {
    keyboard.reset();
    return previewFailed(platform, *refused);
  }
  DosDrives drives(platform.hostFiles);
  if (const std::optional<std::string> refused = drives.mountAll(options.drives)) {
    keyboard.reset();
    return previewFailed(platform, *refused);
  }
  SourceLoad load = loadBatchSource(platform.hostFiles, platform.dosFiles, options.file);
  if (!load.source) {
    keyboard.reset();
    platform.err << load.refusal;
    return kPreviewFailed;
  }
  const bool drivesGiven = drives.any();
  // Without --drive, the menu's own folder is drive C, where its sub-menus are found.
  drives.mountFolderOf(load.source->path);
  MenuStack menus(platform.hostFiles, drives, MenuStackSettings{options.echoOn, options.path, drivesGiven, options.allowed},
                  std::move(*load.source));
  LivePreview live(platform, *keyboard, menus);
  live.run();
  // Below the status, for whatever the terminal shows next.
  if (platform.cells != nullptr) {
    platform.out.flush();
    platform.cells->placeCursor(live.lastRow());
  } else {
    platform.out << "\x1b[0m\x1b[" << live.lastRow() << ";1H\n";
    platform.out.flush();
  }
  return kPreviewShown;
}

}  // namespace tolva::preview
