// Runs the part of the 4DOS batch language that menus use on an 80x25
// screen: labels, cls, drawbox, scrput, screen, inkey, iff / elseiff / else
// / endiff, beep, goto, echo, set, unset. A command 4DOS would refuse is
// skipped, its usage message is printed on the screen as 4DOS prints it, and
// a warning is noted. Other commands are not run, only noted.
//
// The class is defined in parts: control flow (the run, labels, goto,
// iff blocks, set) in batch_interpreter.cc, the drawing commands in
// drawing_commands.cc, INKEY in inkey_command.cc; IFF tests are read by
// batch_condition.h.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "preview/batch/percent_expansion.h"
#include "preview/batch/shown_text.h"
#include "preview/batch/warning.h"
#include "preview/screen/screen.h"

namespace tolva::preview {

// A command run after a key press, as 4DOS runs it.
struct RunCommand {
  int line = 0;
  std::string name;  // the command's name, lower-cased
  std::string text;  // after %-expansion, with its redirections
  bool pipesInto = false;  // its output goes through "|" into the command after it
};

// Where a test stands: its line (from 1) and which command of the line.
struct TestPlace {
  int line = 0;
  std::size_t command = 0;
  bool operator==(const TestPlace&) const = default;
};

// An IFF or ELSEIFF test that compares the variable of the waiting INKEY:
// `"%menuevar" == "a"`.
struct KeyTest {
  TestPlace place;
  std::string raw;         // the whole test command as written
  std::string written;     // the comparison as written, without IFF / ELSEIFF and THEN
  std::string writtenKey;  // the side compared with the variable, as written, without its quotes
  std::string key;         // that side after %-expansion
  std::string op;       // lower-cased
  bool negate = false;
  bool isChoice() const { return !negate && (op == "==" || op == "eq" || op == "eqc"); }
};

// How the key tests decide while a key press runs on.
struct KeyTestRule {
  enum class Kind {
    kEvaluate,  // as 4DOS does
    kAllFalse,  // every key test fails: what a key that no test takes does
    kOnlyOne    // the test at `place` holds, every other key test fails
  };
  Kind kind = Kind::kEvaluate;
  TestPlace place;
};

// What pressing a key at the waiting INKEY leads to.
struct PressOutcome {
  enum class Ending {
    kWaitsAgain,  // reached an INKEY again
    kEnds,        // the batch program ended
    kNotAccepted, // the key is not in INKEY's /K list: a beep and a new wait
    kStopped,     // the preview stopped it: too many commands
    kPaused       // after a program it starts, as asked (pauseAfterPrograms); resume() runs on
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
};

class BatchInterpreter {
 public:
  // batchName is the name 4DOS shows in its messages. echoOn is batch echo
  // at the start: on when the program is typed at the 4DOS prompt, off when
  // it is started from a batch file that turned echo off.
  BatchInterpreter(std::string_view program, std::string batchName, bool echoOn = false);

  // The program is one tolva wrote from a description: a "^" in a shown
  // text is never meant, so what follows it is warned of even when it is a
  // command 4DOS has. (In a program written by hand, "scrput ... ^ beep"
  // may be meant.)
  void takeAsWrittenFromADescription() { fromDescription_ = true; }

  // Runs from the top until an INKEY waits (true) or the program ends.
  bool runToKeyWait();
  // Presses the key with the given stored value at the waiting INKEY and
  // runs on until the next INKEY or the end. A rule other than kEvaluate
  // reads what a branch would do: INKEY's /K list is not asked then.
  PressOutcome press(std::string_view storedValue, KeyTestRule rule = {});
  // For each value, whether the test holds when the waiting INKEY's
  // variable is that value and every other variable is as it is now.
  std::vector<bool> keyTestHolds(const KeyTest& test, const std::vector<std::string>& values) const;

  // Caps the commands the next runs may carry out (each run also stops at
  // its own limit); returns how many are left.
  void limitSteps(long most) { stepsLeft_ = std::min(stepsLeft_, most); }
  long stepsLeft() const { return stepsLeft_; }
  // Gives the next runs the whole limit again: for a session that presses
  // key after key without end.
  void renewSteps();

  // Makes a key press stop after each command that starts a program (any
  // command 4DOS does not carry out itself, and CALL), with kPaused, so
  // that the caller can run that program, a batch menu perhaps, first.
  void pauseAfterPrograms(bool pause) { pauseAfterPrograms_ = pause; }
  // Runs a paused key press on from the command after the program, to the
  // next INKEY, the end, or the next program; the outcome tells only what
  // runs from there on.
  PressOutcome resume();
  // The screen and the environment as another batch program left them (one
  // that this one called, or one that called this one), for this one to
  // run on: 4DOS has one screen and one environment for all.
  void continueOnScreen(const Screen& screen) { screen_ = screen; }
  void continueWithVariables(const Variables& variables) { variables_ = variables; }
  // Batch echo now: a batch program this one starts begins with it.
  bool echoOn() const { return echoOn_; }

  const Screen& screen() const { return screen_; }
  // The lines as 4DOS runs them: a line of more than 511 bytes is two or
  // more of them, each with the file's own line number.
  const std::vector<std::string>& lines() const { return program_->lines; }
  // The number of the program's last line in the file.
  int lastLine() const { return program_->numbers.empty() ? 0 : program_->numbers.back(); }
  const std::vector<Warning>& warnings() const { return warnings_; }
  // The batch variables now, by upper-case name.
  const Variables& variables() const { return variables_; }
  // A copy that runs on from the same state with no warnings of its own yet;
  // it warns only of what this one has not.
  BatchInterpreter branch() const;
  // The line of the INKEY that waits, from 1; 0 when none waits.
  int waitingLine() const { return waiting_ ? waiting_->line : 0; }
  std::string waitingVariable() const { return waiting_ ? waiting_->variable : std::string(); }
  // Whether the waiting INKEY takes the key (its /K list, when it has one).
  bool accepts(std::string_view storedValue) const;

 private:
  struct KeyWait {
    int line = 0;
    std::string variable;
    std::optional<std::vector<std::string>> accepted;  // /K: the stored values allowed
    bool echo = true;
    bool lineEnd = true;
  };
  struct IfBlock {
    bool parentActive = true;
    bool branchTaken = false;
    bool active = true;
  };
  // The lines and the labels, read once and shared by every copy.
  struct Program {
    std::vector<std::string> lines;
    std::vector<int> numbers;  // the file's line number of each
    std::unordered_map<std::string, std::size_t> labels;  // lower-cased name: its first line
    std::vector<std::vector<std::string>> commands;  // of each line, split at "^" once
  };
  // A key press being run on.
  struct Press {
    PressOutcome* outcome = nullptr;
    std::string variable;  // upper-cased
    KeyTestRule rule;
    bool jumped = false;  // a GOTO ran: the commands after it are not noted
  };
  enum class Step { kNext, kJumped, kWait, kEnd, kPause };
  enum class RunEnd { kWaits, kEnds, kPaused };

  RunEnd run();
  // Runs the key press in press_ on, into outcome, until it waits, ends or pauses.
  void runPress(PressOutcome& outcome);
  Step execute(std::string_view raw);
  bool active() const { return ifBlocks_.empty() || ifBlocks_.back().active; }
  Step blockCommand(std::string_view name, std::string_view raw);
  bool condition(std::string_view text);
  bool decideTest(std::string_view raw);
  std::optional<KeyTest> keyTestOf(std::string_view raw) const;
  void noteCommand(std::string_view command, bool pipesInto = false);

  void cls(std::string_view command);
  void drawbox(std::string_view command);
  void scrput(std::string_view raw, std::string_view command);
  void screenCommand(std::string_view raw, std::string_view command);
  Step inkey(std::string_view raw, std::string_view command);
  Step gotoLabel(std::string_view command);
  void echo(std::string_view raw, std::string_view command);
  // With batch echo on, 4DOS shows each command it runs at the cursor.
  void echoCommand(std::string_view command);
  void set(std::string_view command);
  void unset(std::string_view command);

  // 4DOS's message for a refused command, printed at the cursor, and the
  // warning that explains it.
  void refuse(std::string_view message, std::string warning, WarningAbout about = {});
  // "c:\menu.btm [3]  ", how 4DOS starts a message about the current line.
  std::string messageStart() const;
  void warn(std::string text, WarningAbout about = {}) { warnAt(currentLine(), std::move(text), std::move(about)); }
  // Notes a warning once: a menu drawn again repeats its commands, and a
  // loop may repeat one a hundred thousand times.
  void warnAt(int line, std::string text, WarningAbout about);
  void warnAboutPercents(std::string_view rawText);
  void warnAboutMisreadColours(const struct ColourParse& colours);
  // Colour words left over at the start of a scrput text.
  void warnAboutColourWordsInText(const std::vector<struct Word>& words, std::size_t first,
                                  const struct ColourParse& colours);
  // A text command's redirections, pipe and open back-quote, taken out of
  // raw and command as 4DOS takes them; false when 4DOS refuses the command.
  // A redirection to a DOS device (NUL, CON, PRN, ...): warned, no file.
  void takeDevice(std::string_view name, const Redirection& redirection, const std::string& device,
                  const std::string& text, const std::string& asWritten);
  // pipes: whether a "|" pipes its output into the next command.
  bool takeRedirections(std::string_view name, std::string& raw, std::string& command, bool& pipes);
  // The rest of a shown text, run as a command of its own: true when 4DOS
  // knows no such command and says so.
  bool refusedAsRestOfText(std::string_view command);
  // TTY output of a command, unless its output goes to a file.
  void print(std::string_view text);
  int currentLine() const {
    return lineIndex_ < program_->numbers.size() ? program_->numbers[lineIndex_] : lastLine() + 1;
  }
  void loadLine(std::size_t index);

  std::shared_ptr<const Program> program_;
  std::string batchName_;
  Screen screen_;
  Variables variables_;
  std::vector<Warning> warnings_;
  std::unordered_set<std::string> warned_;  // "line:text" of each warning in warnings_
  std::vector<IfBlock> ifBlocks_;
  std::optional<KeyWait> waiting_;
  bool echoOn_ = false;
  bool fromDescription_ = false;

  std::size_t lineIndex_ = 0;
  std::vector<std::string> commands_;  // of the current line
  std::size_t commandIndex_ = 0;
  // The command of the line that is the rest of a text cut at "^" or "|".
  std::optional<std::size_t> restOfText_;
  bool outputRedirected_ = false;  // the running command's output goes to a file or a pipe
  long stepsLeft_;

  // Set while a key press runs on, and while it is paused.
  std::optional<Press> press_;
  bool pauseAfterPrograms_ = false;
};

}  // namespace tolva::preview
