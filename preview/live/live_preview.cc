#include "preview/live/live_preview.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ascii_text.h"
#include "preview/batch/dos_batch_path.h"
#include "preview/batch/dos_drives.h"
#include "preview/batch/key_names.h"
#include "preview/live/terminal_keys.h"
#include "preview/machine/key_press_run.h"
#include "preview/menu/choice_model.h"
#include "preview/menu/drive_commands.h"
#include "preview/menu/menu_preview.h"
#include "preview/menu/menu_start.h"
#include "preview/screen/cp437.h"
#include "preview/screen/screen_text.h"
#include "preview/source/batch_source.h"

namespace tolva::preview {
namespace {

constexpr std::string_view kProgram = "tolva-preview: ";
// Warnings shown when the terminal does not say how many rows it has.
constexpr int kWarningRowsUnknown = 5;

// The first line of a refusal that says something, without the program's name.
std::string firstLine(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = trimmedOfBlanks(text.substr(0, end));
    if (line.starts_with(kProgram)) line.remove_prefix(kProgram.size());
    if (!line.empty()) return std::string(line);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return "it cannot be read";
}

// A batch menu that runs: the program and the run of its keys, which
// stops after each program a key starts, so that a menu started runs
// before the rest of the key's commands, as in 4DOS.
struct Frame {
  Frame(BatchSource from, std::string dos, bool byCall, bool echoOn)
      : source(std::move(from)), dosPath(std::move(dos)), run(source.program, dosPath, echoOn), called(byCall) {}

  BatchSource source;
  std::string dosPath;
  KeyPressRun run;
  bool called = false;  // by CALL: its caller goes on when it ends
  bool waits = false;   // its INKEY waits
  std::vector<std::string> warnings;
};

// What the parts of one run of a key did, as one outcome.
void addPart(PressOutcome& whole, const PressOutcome& part) {
  whole.commands.insert(whole.commands.end(), part.commands.begin(), part.commands.end());
  whole.beeps += part.beeps;
  whole.redrawn = whole.redrawn || part.redrawn;
  whole.ending = part.ending;
}

class LivePreview {
 public:
  LivePreview(const PreviewPlatform& platform, const PreviewOptions& options, RawKeyboard& keyboard,
              DosDrives& drives, bool drivesGiven, BatchSource top)
      : platform_(platform),
        options_(options),
        keyboard_(keyboard),
        drives_(drives),
        drivesGiven_(drivesGiven),
        top_(std::move(top)) {
    // Sub-menus are read as FILE is: from their descriptions when it is one.
    drives_.letDescriptionsStandIn(top_.fromDescription());
  }

  void run();
  // The last row the status took.
  int lastRow() const { return lastRow_; }

 private:
  void startFromTheTop();
  // Starts a menu on top of the others, on the screen as it is, and runs
  // it to its key wait.
  void enter(BatchSource source, bool called, const Screen& screen, const Variables& variables, bool echoOn);
  void press(const std::string& stored);
  // Goes on from what the top menu ran: into the menus its commands start,
  // back out of the menus that end, until a menu waits or none is left.
  // described is whether the key's part so far is told already.
  void followOn(PressOutcome ran, bool described);
  void tell(const std::string& sentence) { event_ += (event_.empty() ? "" : " ") + sentence + "."; }
  std::vector<std::string> warningsOf(const BatchSource& source) const;
  std::string dosPathOf(const std::string& hostPath) const;
  struct KeyRead {
    enum What { kKey, kEnd, kDrawAgain } what;
    TerminalKey key;
    std::string sent;  // the bytes of the key
  };
  KeyRead readKey();
  void draw();
  std::string menuLine() const;

  const PreviewPlatform& platform_;
  const PreviewOptions& options_;
  RawKeyboard& keyboard_;
  DosDrives& drives_;
  bool drivesGiven_;
  BatchSource top_;
  std::vector<std::string> topWarnings_;  // FILE's, shown when no menu is left

  std::vector<std::unique_ptr<Frame>> frames_;
  DosSession session_;
  Screen lastScreen_;       // the screen when no menu is left
  std::string event_;       // what the last key did
  std::string pending_;     // bytes read and not yet taken as a key
  bool inputEnded_ = false;
  int lastRow_ = kLiveRows;
};

void LivePreview::run() {
  platform_.out << "\x1b[H\x1b[2J";
  startFromTheTop();
  for (;;) {
    draw();
    const KeyRead read = readKey();
    if (read.what == KeyRead::kEnd) return;
    if (read.what == KeyRead::kDrawAgain) {
      // Stopped and continued, or the window changed size: the shell may
      // have written over the screen, or the terminal moved it.
      platform_.out << "\x1b[H\x1b[2J";
      continue;
    }
    const TerminalKey& key = read.key;
    if (key.kind == TerminalKey::Kind::kLeave) return;
    if (key.kind == TerminalKey::Kind::kNoPcKey) {
      event_ = "The terminal sent " + spelledBytes(read.sent) +
               ", a key a PC keyboard does not have; nothing was pressed.";
      continue;
    }
    if (frames_.empty()) {
      startFromTheTop();
      continue;
    }
    press(key.stored);
  }
}

void LivePreview::startFromTheTop() {
  frames_.clear();
  session_ = startingSession(drives_, drives_.placeOf(top_.path), options_.path);
  event_.clear();
  enter(top_, false, Screen(), Variables(), options_.echoOn);
  topWarnings_ = frames_.back()->warnings;
  if (frames_.back()->waits) {
    tell(frames_.back()->dosPath + " waits for a key");
  } else {
    followOn(PressOutcome{}, true);
  }
}

std::string LivePreview::dosPathOf(const std::string& hostPath) const {
  return dosBatchPath(hostPath, drives_.placeOf(hostPath));
}

std::vector<std::string> LivePreview::warningsOf(const BatchSource& source) const {
  const bool fromDescription = source.fromDescription();
  const DriveCheck check{drives_, options_.path};
  const MenuPreview preview =
      previewMenu(source.program, source.path, source.size, source.cutTexts, options_.echoOn, std::nullopt,
                  fromDescription ? &source.descriptionLines : nullptr, drivesGiven_ ? &check : nullptr);
  std::vector<std::string> lines;
  for (const Warning& warning : preview.warnings) {
    lines.push_back(warningLineOf(source.warnedFile(), warning));
  }
  return lines;
}

void LivePreview::enter(BatchSource source, bool called, const Screen& screen, const Variables& variables,
                        bool echoOn) {
  const std::string dosPath = dosPathOf(source.path);
  std::vector<std::string> warnings = warningsOf(source);
  frames_.push_back(std::make_unique<Frame>(std::move(source), dosPath, called, echoOn));
  Frame& frame = *frames_.back();
  frame.warnings = std::move(warnings);
  frame.run.machine().continueFrom(screen, variables);
  frame.waits = frame.run.runToKeyWait();
}

void LivePreview::press(const std::string& stored) {
  Frame& top = *frames_.back();
  // Each key has the whole limit of commands.
  top.run.setStepsLeft(kMostSteps);
  PressRules rules;
  rules.pauseAfterPrograms = true;
  const PressOutcome outcome = top.run.press(stored, std::move(rules));
  const std::string name = keyDisplayName(stored);
  event_ = "Key " + name + (name != stored && stored.size() > 1 ? " (" + stored + ")" : "") + ": ";
  followOn(outcome, false);
}

void LivePreview::followOn(PressOutcome ran, bool described) {
  using Ending = PressOutcome::Ending;
  PressOutcome part = ran;  // what the top menu ran since it was last told
  for (;;) {
    Frame& top = *frames_.back();
    if (ran.beeps > 0) platform_.out << "";
    // Tells what the top menu ran: always for the key itself, and after
    // that unless it is only the end, which is told next.
    auto tellPart = [&] {
      const bool nothing = part.commands.empty() && part.beeps == 0 && part.ending == Ending::kEnds;
      if (!described) {
        event_ += describeOutcome(part) + ".";
      } else if (!nothing) {
        tell(describeOutcome(part));
      }
      described = true;
      part = PressOutcome{};
    };
    if (ran.ending == Ending::kPaused) {
      std::vector<Warning> missing;  // batch programs 4DOS would not find
      const std::optional<MenuStart> start = nextMenuStart(drives_, session_, ran.commands, 0, missing);
      std::optional<SourceLoad> load;
      if (start) load = loadMenuAt(platform_.hostFiles, start->hostPath);
      if (!start || !load->source) {
        for (const Warning& warning : missing) part.commands.back().text += " (4DOS finds no " + warning.text + ")";
        if (start) part.commands.back().text += " (the preview cannot go into it: " + firstLine(load->refusal) + ")";
        ran = top.run.resume();
        addPart(part, ran);
        continue;
      }
      tellPart();
      bool called = start->called;
      const Screen screen = top.run.machine().screen();
      const Variables variables = top.run.machine().variables();
      const bool echoOn = top.run.machine().echoOn();
      if (!start->comesBack()) {
        // Started by name, the menu takes the place of the one that
        // started it, and returns where that one would have.
        called = top.called;
        frames_.pop_back();
      }
      enter(std::move(*load->source), called, screen, variables, echoOn);
      tell("Into " + frames_.back()->dosPath + (start->called ? " (called)" : ""));
      if (frames_.back()->waits) return;
      ran = PressOutcome{};
      part = ran;
      continue;
    }
    if (ran.ending == Ending::kWaitsAgain || ran.ending == Ending::kNotAccepted) {
      top.waits = true;
      tellPart();
      return;
    }
    // The menu's batch program has ended.
    tellPart();
    top.waits = false;
    lastScreen_ = top.run.machine().screen();
    const Variables variables = top.run.machine().variables();
    const std::string ended = top.dosPath;
    frames_.pop_back();
    if (frames_.empty()) {
      tell(ended + " ends: 4DOS is back at its prompt");
      return;
    }
    tell(ended + " ends: back in " + frames_.back()->dosPath + " after the call");
    Frame& caller = *frames_.back();
    caller.run.machine().continueFrom(lastScreen_, variables);
    caller.run.setStepsLeft(kMostSteps);
    ran = caller.run.resume();
    part = ran;
  }
}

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

std::string LivePreview::menuLine() const {
  std::string line;
  if (frames_.empty()) {
    line = "A key starts " + dosPathOf(top_.path) + " again.";
  } else {
    line = "Menu " + frames_.back()->dosPath;
    if (frames_.back()->called && frames_.size() > 1) line += ", called from " + frames_[frames_.size() - 2]->dosPath;
    line += ".";
  }
  return line + " " + std::string(kLeaveKeyName) + " leaves the live preview.";
}

// A line of the status, cut to the terminal's width, in code page 437 until shown.
std::string statusRow(int row, std::string_view text, int width) {
  if (text.size() > static_cast<std::size_t>(width)) text = text.substr(0, static_cast<std::size_t>(width));
  return "\x1b[" + std::to_string(row) + ";1H\x1b[0m" + utf8OfCp437(text) + "\x1b[K";
}

void LivePreview::draw() {
  const TerminalSize size = keyboard_.size();
  const int width = size.columns > 0 ? size.columns : kLiveColumns;
  const int warningRows = size.rows > 0 ? size.rows - kLiveRows : kWarningRowsUnknown;
  const std::vector<std::string>& warnings = frames_.empty() ? topWarnings_ : frames_.back()->warnings;

  const int lastRow = kLiveRows + std::max(warningRows, 0);
  std::string out;
  int row = kScreenRows + 1;
  out += statusRow(row++, menuLine(), width);
  // What the last key did, over as many rows as it takes and the terminal has.
  std::string_view event = event_;
  do {
    std::size_t cut = event.size();
    if (cut > static_cast<std::size_t>(width)) {
      cut = event.substr(0, static_cast<std::size_t>(width) + 1).rfind(' ');
      if (cut == 0 || cut == std::string_view::npos) cut = static_cast<std::size_t>(width);
    }
    out += statusRow(row++, event.substr(0, cut), width);
    event = withoutLeadingBlanks(event.substr(cut));
  } while (!event.empty() && row <= lastRow);
  for (std::size_t i = 0; i < warnings.size() && row <= lastRow; ++i) {
    const bool last = row == lastRow && i + 1 < warnings.size();
    const std::string more = "... and " + std::to_string(warnings.size() - i) +
                             " more warnings (tolva-preview FILE lists them all)";
    out += statusRow(row++, last ? more : warnings[i], width);
  }
  out += "\x1b[J";
  // The screen comes last, so that the terminal's cursor stays where 4DOS
  // leaves its own.
  const Screen& screen = frames_.empty() ? lastScreen_ : frames_.back()->run.machine().screen();
  out += "\x1b[H" + ansiScreenText(screen, platform_.terminalColours);
  platform_.out << out;
  platform_.out.flush();
  lastRow_ = row - 1;
}

}  // namespace

int runLivePreview(const PreviewPlatform& platform, const PreviewOptions& options) {
  std::unique_ptr<RawKeyboard> keyboard = platform.openKeyboard();
  if (!keyboard) {
    platform.err << kProgram << "--live needs a terminal: standard input and standard output must both be one\n";
    return kPreviewFailed;
  }
  const TerminalSize size = keyboard->size();
  if (size.rows > 0 && (size.rows < kLiveRows || size.columns < kLiveColumns)) {
    keyboard.reset();
    platform.err << kProgram << "--live needs a terminal of at least " << kLiveColumns << " columns and " << kLiveRows
                 << " rows (the screen and its status line); this one has " << size.columns << " columns and "
                 << size.rows << " rows\n";
    return kPreviewFailed;
  }
  DosDrives drives(platform.hostFiles);
  for (const std::string& mapping : options.drives) {
    if (const std::optional<std::string> refused = drives.mount(mapping)) {
      keyboard.reset();
      platform.err << kProgram << *refused << "\n";
      return kPreviewFailed;
    }
  }
  SourceLoad load = loadBatchSource(platform.hostFiles, platform.dosFiles, options.file);
  if (!load.source) {
    keyboard.reset();
    platform.err << load.refusal;
    return kPreviewFailed;
  }
  const bool drivesGiven = drives.any();
  if (!drivesGiven) {
    // The menu's own folder is drive C, where its sub-menus are found.
    const std::size_t slash = load.source->path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : load.source->path.substr(0, slash);
    drives.mount("C=" + folder);
  }
  LivePreview live(platform, options, *keyboard, drives, drivesGiven, std::move(*load.source));
  live.run();
  // Below the status, for whatever the terminal shows next.
  platform.out << "\x1b[0m\x1b[" << live.lastRow() << ";1H\n";
  platform.out.flush();
  return kPreviewShown;
}

}  // namespace tolva::preview
