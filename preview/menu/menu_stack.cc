#include "preview/menu/menu_stack.h"

#include "platform/ascii_text.h"
#include "preview/batch/dos_batch_path.h"
#include "preview/batch/key_names.h"
#include "preview/menu/choice_model.h"
#include "preview/menu/menu_preview.h"
#include "preview/menu/menu_start.h"
#include "preview/source/program_name.h"

namespace tolva::preview {
namespace {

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

// What the parts of one run of a key did, as one outcome.
void addPart(PressOutcome& whole, const PressOutcome& part) {
  whole.commands.insert(whole.commands.end(), part.commands.begin(), part.commands.end());
  whole.beeps += part.beeps;
  whole.redrawn = whole.redrawn || part.redrawn;
  whole.ending = part.ending;
}

// How the stack runs each batch program: stopped after each program it
// starts, to go into it first, and at each PAUSE, which waits for the
// front's next key.
PressRules stackRules() {
  PressRules rules;
  rules.pauseAfterPrograms = true;
  rules.stopAtPauses = true;
  return rules;
}

bool waitsAtPause(const BatchMachine& machine) { return machine.waiting() && machine.waiting()->pause; }

// What a key pressed at a PAUSE does first, as the key's words start.
std::string pauseTakesIt(const BatchMachine& machine) {
  return waitsAtPause(machine) ? "the pause takes it, and " : "";
}

}  // namespace

// A batch menu that runs: the program and the run of its keys, which
// stops after each program a key starts, so that a menu started runs
// before the rest of the key's commands, as in 4DOS.
struct MenuStack::Frame {
  Frame(BatchSource from, std::string dos, bool byCall, bool echoOn)
      : source(std::move(from)), dosPath(std::move(dos)), run(source.program, dosPath, echoOn), called(byCall) {}

  BatchSource source;
  std::string dosPath;
  KeyPressRun run;
  bool called = false;  // by CALL: its caller goes on when it ends
  // It has waited for a key: what it runs is a key's doing, told; before,
  // it draws itself, which is not told (the programs and menus it starts are).
  bool waited = false;
  // Made when first asked for: a front that shows the screen first need
  // not wait for them.
  std::optional<std::vector<std::string>> warnings;
};

MenuStack::MenuStack(HostFiles& hostFiles, DosDrives& drives, MenuStackSettings settings, BatchSource top)
    : hostFiles_(hostFiles), drives_(drives), settings_(std::move(settings)), top_(std::move(top)) {
  // Sub-menus are read as FILE is: from their descriptions when it is one.
  drives_.letDescriptionsStandIn(top_.fromDescription());
}

MenuStack::~MenuStack() = default;

const Screen& MenuStack::screen() const { return frames_.empty() ? lastScreen_ : frames_.back()->run.machine().screen(); }

const std::vector<std::string>& MenuStack::warnings() const {
  if (frames_.empty()) {
    if (!topWarnings_) topWarnings_ = warningsOf(top_);
    return *topWarnings_;
  }
  Frame& frame = *frames_.back();
  if (!frame.warnings) frame.warnings = warningsOf(frame.source);
  return *frame.warnings;
}

std::string MenuStack::menuLine() const {
  if (frames_.empty()) return "A key starts " + dosPathOf(top_.path) + " again.";
  std::string line = "Menu " + frames_.back()->dosPath;
  if (frames_.back()->called && frames_.size() > 1) line += ", called from " + frames_[frames_.size() - 2]->dosPath;
  return line + ".";
}

void MenuStack::start() {
  // What the drives hold is read afresh for each key.
  drives_.forgetFolders();
  frames_.clear();
  event_.clear();
  unshown_.clear();
  beeps_ = 0;
  const PressOutcome started =
      enter(top_, false, Handover{{}, {}, startingSession(drives_, drives_.placeOf(top_.path), settings_.path),
                                  settings_.echoOn});
  followOn(Run{started, started, true});
  if (event_.empty() && running()) tell(frames_.back()->dosPath + " waits for a key");
  tellUnshown();
}

void MenuStack::press(const std::string& stored) {
  if (frames_.empty()) {
    start();
    return;
  }
  drives_.forgetFolders();
  beeps_ = 0;
  unshown_.clear();
  Frame& top = *frames_.back();
  // Each key has the whole limit of commands.
  top.run.setStepsLeft(kMostSteps);
  const std::string pause = pauseTakesIt(top.run.machine());
  const PressOutcome outcome = top.run.press(stored, stackRules());
  const std::string name = keyDisplayName(stored);
  event_ = "Key " + name + (name != stored && stored.size() > 1 ? " (" + stored + ")" : "") + ": " + pause;
  followOn(Run{outcome, outcome, false});
  tellUnshown();
}

bool MenuStack::atPause() const {
  return !frames_.empty() && waitsAtPause(frames_.back()->run.machine());
}

std::string MenuStack::foretell(const std::string& stored, MenuKinds* kinds) const {
  if (frames_.empty()) return describeOutcome(PressOutcome{});
  const Frame& top = *frames_.back();
  KeyPressRun copy = top.run;
  // As the key table reads it: what the drives hold is told by the route.
  copy.machine().useDrives(nullptr);
  const PressOutcome outcome = copy.press(stored);
  const std::string caller = top.called && frames_.size() > 1 ? frames_[frames_.size() - 2]->dosPath : "";
  const RouteContext context{drives_, top.run.machine().session(), kinds, top.dosPath, caller};
  return pauseTakesIt(top.run.machine()) + describeRoute(outcome, routeOf(outcome, context));
}

void MenuStack::tellUnshown() {
  if (unshown_.empty()) return;
  std::string sentence = outputNotShownText(unshown_);
  sentence[0] = raisedAscii(sentence[0]);
  tell(sentence);
}

std::string MenuStack::dosPathOf(const std::string& hostPath) const {
  return dosBatchPath(hostPath, drives_.placeOf(hostPath));
}

std::vector<std::string> MenuStack::warningsOf(const BatchSource& source) const {
  const DriveCheck check{drives_, settings_.path};
  const MenuPreview preview =
      previewMenu(source, settings_.echoOn, settings_.checkDrives ? &check : nullptr);
  return warningLines(source, withoutAllowed(preview.warnings, settings_.allowed));
}

PressOutcome MenuStack::enter(BatchSource source, bool called, const Handover& from) {
  const std::string dosPath = dosPathOf(source.path);
  frames_.push_back(std::make_unique<Frame>(std::move(source), dosPath, called, from.echoOn));
  Frame& frame = *frames_.back();
  frame.run.machine().continueFrom(from.screen, from.variables, from.session);
  frame.run.machine().useDrives(&drives_);
  // Run as a key's commands are: a batch program that waits for no key
  // may start a menu of its own, which 4DOS goes into.
  return frame.run.start(stackRules());
}

MenuStack::Handover MenuStack::handoverOf(const Frame& frame) const {
  const BatchMachine& machine = frame.run.machine();
  return Handover{machine.screen(), machine.variables(), machine.session(), machine.echoOn()};
}

void MenuStack::tell(const std::string& sentence) { event_ += (event_.empty() ? "" : " ") + sentence + "."; }

// Tells what the top menu ran: always for the key itself, and after that
// unless it is only the end, which is told next.
void MenuStack::tellPart(Run& run) {
  PressOutcome& part = run.part;
  for (RunCommand& command : part.commands) {
    if (!command.notFound.empty()) command.text += " (4DOS finds no " + command.notFound + ")";
  }
  const bool nothing = part.commands.empty() && part.beeps == 0 && part.ending == PressOutcome::Ending::kEnds;
  if (!frames_.back()->waited) {
    // A batch program's own start, up to its first wait.
  } else if (!run.described) {
    event_ += describeOutcome(part) + ".";
  } else if (!nothing) {
    tell(describeOutcome(part));
  }
  run.described = true;
  run.part = PressOutcome{};
}

// Goes on from what the top menu ran: into the menus its commands start,
// back out of the menus that end, until a menu waits or none is left.
void MenuStack::followOn(Run run) {
  using Ending = PressOutcome::Ending;
  for (;;) {
    if (run.ran.beeps > 0) ++beeps_;
    unshown_.insert(unshown_.end(), run.ran.unshown.begin(), run.ran.unshown.end());
    if (run.ran.ending == Ending::kPaused) {
      afterProgram(run);
    } else if (run.ran.ending == Ending::kWaitsAgain || run.ran.ending == Ending::kNotAccepted) {
      tellPart(run);
      frames_.back()->waited = true;
      return;
    } else if (afterEnd(run)) {
      return;
    }
  }
}

// The top menu has started a program: into it when it is a menu the
// preview can read, else on with the top menu, the program's output not
// shown.
void MenuStack::afterProgram(Run& run) {
  Frame& top = *frames_.back();
  std::vector<Warning> missing;  // batch programs 4DOS would not find
  // The program is the last command told, and the machine stands where it starts.
  DosSession session = top.run.machine().session();
  const std::vector<RunCommand>& commands = run.ran.commands;
  const std::optional<MenuStart> start = nextMenuStart(drives_, session, commands, commands.size() - 1, missing);
  std::optional<SourceLoad> load;
  if (start) load = loadMenuAt(hostFiles_, start->hostPath);
  if (!start || !load->source) {
    std::string& told = run.part.commands.back().text;
    unshown_.push_back(told);
    for (const Warning& warning : missing) told += " (4DOS finds no " + warning.text + ")";
    if (start) told += " (the preview cannot go into it: " + firstLine(load->refusal) + ")";
    run.ran = top.run.resume();
    addPart(run.part, run.ran);
    return;
  }
  tellPart(run);
  bool called = start->called;
  const Handover from = handoverOf(top);
  if (!start->comesBack()) {
    // Started by name, the menu takes the place of the one that started
    // it, and returns where that one would have.
    called = top.called;
    frames_.pop_back();
  }
  run.ran = enter(std::move(*load->source), called, from);
  run.part = run.ran;
  tell("Into " + frames_.back()->dosPath + (start->called ? " (called)" : ""));
}

// The top menu's batch program has ended: back in its caller, which goes
// on after the CALL, or at the prompt. Whether the key's run is over.
bool MenuStack::afterEnd(Run& run) {
  Frame& top = *frames_.back();
  tellPart(run);
  lastScreen_ = top.run.machine().screen();
  const Handover from = handoverOf(top);
  const std::string ended = top.dosPath;
  if (top.run.machine().exited4Dos()) {
    frames_.clear();
    tell(ended + " runs exit: " + std::string(kExitsText));
    return true;
  }
  const bool stopped = run.ran.ending == PressOutcome::Ending::kStopped;
  frames_.pop_back();
  if (frames_.empty()) {
    if (!stopped) lastScreen_.writeTty("\r\n" + from.session.prompt());
    tell(ended + " ends: 4DOS is back at its prompt");
    return true;
  }
  tell(ended + " ends: back in " + frames_.back()->dosPath + " after the call");
  Frame& caller = *frames_.back();
  caller.run.machine().continueFrom(lastScreen_, from.variables, from.session);
  caller.run.setStepsLeft(kMostSteps);
  run.ran = caller.run.resume();
  run.part = run.ran;
  return false;
}

}  // namespace tolva::preview
