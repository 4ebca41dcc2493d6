// A batch menu run key press by key press, as 4DOS runs it: from the top to
// its INKEY, then a key pressed there and the run on to the next INKEY or
// the end. It tells what each key runs (the commands, the beeps, the key
// tests and which of them held), keeps the step budget that stops a loop,
// and can stop after each program a key starts, so that the caller runs it
// first and then resumes. The choice model and the live preview talk to it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preview/batch/warning.h"
#include "preview/machine/batch_machine.h"

namespace tolva::preview {

// An IFF or ELSEIFF test that compares the variable of the waiting INKEY:
// `"%menuevar" == "a"`.
struct KeyTest {
  CommandPlace place;
  std::string raw;         // the whole test command as written
  std::string written;     // the comparison as written, without IFF / ELSEIFF and THEN
  std::string writtenKey;  // the side compared with the variable, as written, without its quotes
  std::string key;         // that side after %-expansion
  std::string op;          // lower-cased
  bool negate = false;
  bool isChoice() const { return !negate && (op == "==" || op == "eq" || op == "eqc"); }
};

// What pressing a key at the waiting INKEY leads to.
struct PressOutcome {
  enum class Ending {
    kWaitsAgain,   // reached an INKEY again
    kEnds,         // the batch program ended
    kNotAccepted,  // the key is not in INKEY's /K list: a beep and a new wait
    kStopped,      // the preview stopped it: too many commands
    kPaused        // after a program it starts, as asked (pauseAfterPrograms); resume() runs on
  };
  Ending ending = Ending::kEnds;
  // Every command the key runs up to the first GOTO (echo, set, beep and
  // the GOTO included; not the tests themselves).
  std::vector<RunCommand> commands;
  int beeps = 0;
  bool redrawn = false;  // cls ran after the key: the menu is drawn again (over the old screen if cls was refused)
  std::vector<KeyTest> tests;  // the key tests decided, in order
  std::optional<std::size_t> chosen;  // the first of them that held
  std::vector<Warning> warnings;  // what the run after the key warned of, beyond what came before it
  std::optional<std::string> missingLabel;  // a GOTO found no such label: the batch program ended
  bool exits4Dos = false;  // kEnds by EXIT: 4DOS itself ends, not only the batch program
  bool atPause = false;  // kWaitsAgain at a PAUSE, which takes any key (stopAtPauses)
  // The PAUSEs the run went on through, each having waited for any key:
  // their indexes in commands.
  std::vector<std::size_t> pausesPassed;
  // The commands (as in commands, after any GOTO too) whose output the
  // preview does not know, and the screen does not show.
  std::vector<std::string> unshown;
};

// How a caller steers the run of one key press.
struct PressRules {
  // How each key test decides. Unset: as 4DOS decides it, the key first
  // asked of INKEY's /K list. Set, the key is taken whatever the list says
  // and each key test holds as this says: a caller reading what a branch
  // would do.
  std::function<bool(const KeyTest& test)> keyTestHolds;
  // Stops with kPaused after each command that starts a program (any
  // command 4DOS does not carry out itself, and CALL), so that the caller
  // can run that program, a batch menu perhaps, first.
  bool pauseAfterPrograms = false;
  // Stops at a PAUSE, as 4DOS waits there for a key, with kWaitsAgain and
  // atPause; the next press goes on. Unset, the run takes any key there and
  // goes on, so that the outcome tells the whole of what the key leads to.
  bool stopAtPauses = false;
};

class KeyPressRun {
 public:
  KeyPressRun(std::string_view program, std::string batchName, bool echoOn = false,
              BatchMachine::Written written = BatchMachine::Written::kByHand)
      : machine_(program, std::move(batchName), echoOn, written) {}

  // Runs from the top until an INKEY waits (true) or the program ends.
  bool runToKeyWait();
  // The same, watched as a key press is: the outcome tells what ran from
  // the top (kWaitsAgain when an INKEY or, as the rules ask, a PAUSE
  // waits), and the rules may stop it after each program; resume() runs on.
  PressOutcome start(PressRules rules = {});
  // Presses the key with the given stored value at the waiting INKEY and
  // runs on until the next INKEY, the end, or (as the rules ask) a PAUSE or
  // a stop after a program.
  PressOutcome press(std::string_view storedValue, PressRules rules = {});
  // Runs a paused key press on from the command after the program; the
  // outcome tells only what runs from there on.
  PressOutcome resume();

  // The commands the runs may still carry out, together: kMostSteps at the
  // start. A run that uses them up ends the program there.
  long stepsLeft() const { return stepsLeft_; }
  void setStepsLeft(long steps) { stepsLeft_ = steps; }

  const BatchMachine& machine() const { return machine_; }
  BatchMachine& machine() { return machine_; }

 private:
  class Watcher;
  // A key press being run on, and while it is paused.
  struct Press {
    std::string variable;  // INKEY's, upper-cased
    PressRules rules;
    bool jumped = false;  // a GOTO ran: the commands after it are not told
  };
  PressOutcome runPress();

  BatchMachine machine_;
  long stepsLeft_ = kMostSteps;
  std::optional<Press> press_;
};

}  // namespace tolva::preview
