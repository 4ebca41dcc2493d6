// The choices of the waiting INKEY, read by running the machine itself:
// each key test of the IFF chain after it, the key presses that take that
// choice, why a choice can never be taken, and what each key runs. The key
// table, --key and the key warnings are all views of this one model.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "preview/batch/key_names.h"
#include "preview/machine/key_press_run.h"

namespace tolva::preview {

struct Choice {
  KeyTest test;                      // the line, the key as compared
  std::vector<KeyPress> presses;     // the key presses that take it
  std::vector<PressOutcome> outcomes;  // what each of them runs (a command may show the key)
  // Why no key press takes it; empty when some does.
  // kUnread: the preview stopped before it could tell (too much work).
  enum class Never { kNo, kNoKeyGivesIt, kTakenFirst, kNotAccepted, kUnread };
  Never never = Never::kNo;
  std::optional<std::size_t> takenBy;  // with kTakenFirst: the earlier choice
  std::string fix;                     // with kNoKeyGivesIt: what to write instead
  // What the first of its key presses runs; for a choice that is never
  // taken, what its branch would run.
  PressOutcome outcome;
};

struct ChoiceModel {
  std::vector<Choice> choices;
  // What a key that no choice takes does, and a key press that shows it.
  std::optional<PressOutcome> otherwise;
  std::string otherwiseExample;
  // What a key that INKEY's /K list does not take does, and such a key.
  std::optional<PressOutcome> refused;
  std::string refusedExample;
  bool complete = true;  // false when the preview stopped reading: too much work
};

// Reads the choices of the INKEY that waits in `waiting`.
ChoiceModel readChoices(const KeyPressRun& waiting);

// What a key run leads to, in words: "4DOS runs: a ^ b", "4DOS beeps and
// draws the menu again", ...
std::string describeOutcome(const PressOutcome& outcome);
// What follows an EXIT, as the key's words end.
inline constexpr std::string_view kExitsText = "4DOS itself ends, and what the DOS machine shows then is not shown";

// The same with asides said of the commands in brackets: "4DOS runs: call
// b (the menu c:\b.btm comes back when it ends)".
std::string describeOutcomeWithAsides(const PressOutcome& outcome, std::vector<std::string> asides);

// "4DOS runs: a ^ pause ^ b (4DOS waits for any key at the pause)": the
// first `count` of the outcome's commands as commandsText lists them, and
// in brackets the asides and the pauses among them that waited for a key.
std::string runsText(const PressOutcome& outcome, std::size_t count, std::vector<std::string> asides = {});

// The commands as describeOutcome lists them, "a ^ b | c": BEEP and GOTO
// left out, as what follows them tells them.
std::string commandsText(const std::vector<RunCommand>& commands);

// "the preview does not show the output of dir, type a.txt and wp.exe", for
// the commands a key ran whose output the screen leaves out.
std::string outputNotShownText(const std::vector<std::string>& commands);

// The choice that a key press with the stored value takes, if any.
const Choice* choiceOfPress(const ChoiceModel& model, std::string_view storedValue);

}  // namespace tolva::preview
