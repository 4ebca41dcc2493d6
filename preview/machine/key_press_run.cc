/*
 * Runs a BatchMachine from one key wait to the next and reports what happened on the way as a
 * PressOutcome. runToKeyWait brings the machine to a wait, press hands it a key, and start runs it
 * without one; both set up press_ and go through runPress. There a Watcher, called by the machine
 * as it runs, fills in the outcome and may answer key tests by the press's rules. press_ outlives
 * a run that stops as paused, so that resume can go on with it, and is dropped at the other
 * endings.
 */
#include "preview/machine/key_press_run.h"

#include "platform/ascii_text.h"
#include "preview/batch/batch_condition.h"
#include "preview/batch/dos_internal_commands.h"
#include "preview/machine/command_name.h"

namespace tolva::preview {
namespace {

std::string_view unquoted(std::string_view word) {
  // The size test keeps a lone quote, which is both first and last byte, from being cut as a pair.
  if (word.size() >= 2 && word.front() == '"' && word.back() == '"') word = word.substr(1, word.size() - 2);
  return word;
}

// Whether the word is %name or %name%, in quotes or not.
bool namesVariable(std::string_view word, std::string_view variable) {
  word = unquoted(word);
  if (!word.starts_with('%')) return false;
  word.remove_prefix(1);
  if (word.ends_with('%')) word.remove_suffix(1);
  return equalIgnoringCase(word, variable);
}

// The key test in an IFF or ELSEIFF test, when it compares the variable.
std::optional<KeyTest> keyTestOf(std::string_view raw, std::string_view variable, const BatchMachine& machine) {
  // The test is parsed as written, since after expansion the variable's name would be gone. The
  // variable may stand on either side; if it is on both, the left one counts as the key.
  const std::optional<Condition> written = parseCondition(raw);
  if (!written) return std::nullopt;
  const bool leftIsKey = namesVariable(written->left, variable);
  if (!leftIsKey && !namesVariable(written->right, variable)) return std::nullopt;
  const std::string& key = leftIsKey ? written->right : written->left;
  KeyTest test;
  test.place = machine.place();
  test.raw = std::string(raw);
  test.written = written->left + " " + written->op + " " + written->right;
  // The other side is kept twice: key with its variables expanded, to compare with, and writtenKey
  // as the program has it. Both lose their surrounding quotes.
  test.key = std::string(unquoted(expandPercents(key, machine.variables(), machine.batchName())));
  test.writtenKey = std::string(unquoted(key));
  test.op = written->op;
  test.negate = written->negate;
  return test;
}

// A command that starts a program: any 4DOS does not carry out itself, and CALL.
bool startsAProgram(std::string_view name) { return name == "call" || !is4DosInternalCommand(name); }

}  // namespace

// What the machine tells of a key press as it runs it, into its outcome.
class KeyPressRun::Watcher final : public RunWatcher {
 public:
  Watcher(BatchMachine& machine, Press& press, PressOutcome& outcome)
      : machine_(machine), press_(press), outcome_(outcome) {}

  void ran(int line, std::string_view text, bool pipesInto, std::string_view notFound) override {
    // The flag sits in the press, not in the outcome, so it holds over a pause and a resume. It
    // ends only the list of commands: beeps, redraws and key tests after a jump are still noted.
    if (press_.jumped) return;
    outcome_.commands.push_back(RunCommand{line, commandName(text), std::string(withoutTrailingBlanksAndTabs(text)),
                                           pipesInto, std::string(notFound)});
  }
  void beeped() override { ++outcome_.beeps; }
  void startsDrawingAgain() override { outcome_.redrawn = true; }
  void jumped() override { press_.jumped = true; }
  void labelMissing(std::string_view label) override { outcome_.missingLabel = std::string(label); }
  std::optional<bool> keyTest(std::string_view raw) override {
    if (press_.variable.empty()) return std::nullopt;  // at a PAUSE
    std::optional<KeyTest> test = keyTestOf(raw, press_.variable, machine_);
    if (!test) return std::nullopt;
    // The rules answer the test when they carry a function for it; otherwise the machine evaluates
    // it with the key it was given. Returning nothing, as above, leaves the test to the machine
    // altogether.
    const bool holds = press_.rules.keyTestHolds ? press_.rules.keyTestHolds(*test) : machine_.condition(raw);
    outcome_.tests.push_back(std::move(*test));
    // The index of the first test that held: after two that failed and one that held it is 2.
    // Later ones that hold do not change it.
    if (holds && !outcome_.chosen) outcome_.chosen = outcome_.tests.size() - 1;
    return holds;
  }
  bool pausesAfter(std::string_view name) override {
    return press_.rules.pauseAfterPrograms && !press_.jumped && startsAProgram(name);
  }

 private:
  BatchMachine& machine_;
  Press& press_;
  PressOutcome& outcome_;
};

bool KeyPressRun::runToKeyWait() { return machine_.run(stepsLeft_) == BatchMachine::Stop::kWaits; }

PressOutcome KeyPressRun::press(std::string_view storedValue, PressRules rules) {
  const std::optional<KeyWait>& waiting = machine_.waiting();
  if (!waiting) return PressOutcome{};
  // A key the INKEY does not accept gives one beep and leaves the machine waiting as it was. Rules
  // that answer the key tests themselves skip this check.
  if (!rules.keyTestHolds && !waiting->accepts(storedValue)) {
    PressOutcome refused;
    refused.ending = PressOutcome::Ending::kNotAccepted;
    refused.beeps = 1;
    return refused;
  }
  // waiting refers to the machine's own wait, so the variable is copied out before takeKey can
  // change it.
  press_ = Press{upperCased(waiting->variable), std::move(rules)};
  machine_.takeKey(storedValue);
  return runPress();
}

PressOutcome KeyPressRun::start(PressRules rules) {
  // No INKEY's variable: every key test is the machine's to decide.
  press_ = Press{std::string(), std::move(rules)};
  return runPress();
}

PressOutcome KeyPressRun::resume() {
  if (!press_) return PressOutcome{};
  return runPress();
}

PressOutcome KeyPressRun::runPress() {
  PressOutcome outcome;
  // The machine's list of warnings goes on growing from run to run; from this mark on they belong
  // to this run.
  const std::size_t warnedBefore = machine_.warnings().size();
  Watcher watcher(machine_, *press_, outcome);
  BatchMachine::Stop stop = machine_.run(stepsLeft_, &watcher);
  while (stop == BatchMachine::Stop::kWaits && machine_.waiting()->pause && !press_->rules.stopAtPauses) {
    // Any key goes on; the key tests after it are the machine's to decide,
    // as when a key is pressed at the pause.
    if (!press_->jumped && !outcome.commands.empty()) outcome.pausesPassed.push_back(outcome.commands.size() - 1);
    press_->variable.clear();
    machine_.takeKey(" ");
    stop = machine_.run(stepsLeft_, &watcher);
  }
  outcome.unshown = machine_.takeUnshown();
  const std::vector<Warning>& warnings = machine_.warnings();
  outcome.warnings.assign(warnings.begin() + static_cast<std::ptrdiff_t>(warnedBefore), warnings.end());
  using Ending = PressOutcome::Ending;
  switch (stop) {
    // Returns before press_ is reset, as resume needs its rules, its variable and its jumped flag.
    case BatchMachine::Stop::kPaused: outcome.ending = Ending::kPaused; return outcome;
    case BatchMachine::Stop::kWaits:
      outcome.ending = Ending::kWaitsAgain;
      outcome.atPause = machine_.waiting()->pause;
      break;
    case BatchMachine::Stop::kEnds:
      outcome.ending = Ending::kEnds;
      outcome.exits4Dos = machine_.exited4Dos();
      break;
    case BatchMachine::Stop::kOutOfSteps: outcome.ending = Ending::kStopped; break;
  }
  press_.reset();
  return outcome;
}

}  // namespace tolva::preview
