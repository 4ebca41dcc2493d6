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
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preview/percent_expansion.h"
#include "preview/screen.h"
#include "preview/warning.h"

namespace tolva::preview {

// A command the preview does not run itself but 4DOS would.
struct RunCommand {
  int line = 0;
  std::string text;  // after %-expansion
};

// What pressing a key at the waiting INKEY leads to.
struct PressOutcome {
  enum class Ending {
    kWaitsAgain,  // reached an INKEY again
    kEnds,        // the batch program ended
    kNotAccepted  // the key is not in INKEY's /K list: a beep and a new wait
  };
  Ending ending = Ending::kEnds;
  std::vector<RunCommand> commands;
  int beeps = 0;
  bool screenCleared = false;  // cls ran after the key
};

class BatchInterpreter {
 public:
  // batchName is the name 4DOS shows in its messages. echoOn is batch echo
  // at the start: on when the program is typed at the 4DOS prompt, off when
  // it is started from a batch file that turned echo off.
  BatchInterpreter(std::string_view program, std::string batchName, bool echoOn = false);

  // Runs from the top until an INKEY waits (true) or the program ends.
  bool runToKeyWait();
  // Presses the key with the given stored value at the waiting INKEY and
  // runs on until the next INKEY or the end.
  PressOutcome press(std::string_view storedValue);

  const Screen& screen() const { return screen_; }
  const std::vector<std::string>& lines() const { return lines_; }
  const std::vector<Warning>& warnings() const { return warnings_; }
  // The line of the INKEY that waits, from 1; 0 when none waits.
  int waitingLine() const { return waiting_ ? waiting_->line : 0; }
  std::string waitingVariable() const { return waiting_ ? waiting_->variable : std::string(); }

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
  enum class Step { kNext, kJumped, kWait, kEnd };

  bool run();
  Step execute(std::string_view raw);
  bool active() const { return ifBlocks_.empty() || ifBlocks_.back().active; }
  Step blockCommand(std::string_view name, std::string_view raw);
  bool condition(std::string_view text);

  void cls(std::string_view command);
  void drawbox(std::string_view command);
  void scrput(std::string_view raw, std::string_view command);
  void screenCommand(std::string_view raw, std::string_view command);
  Step inkey(std::string_view raw, std::string_view command);
  Step gotoLabel(std::string_view command);
  void echo(std::string_view command);
  // With batch echo on, 4DOS shows each command it runs at the cursor.
  void echoCommand(std::string_view command);
  void set(std::string_view command);
  void unset(std::string_view command);

  // 4DOS's message for a refused command, printed at the cursor, and the
  // warning that explains it.
  void refuse(std::string_view message, std::string warning);
  void warn(std::string text) { addWarning(warnings_, currentLine(), std::move(text)); }
  void warnAboutPercents(std::string_view rawText);
  void warnAboutMisreadColours(const struct ColourParse& colours);
  int currentLine() const { return static_cast<int>(lineIndex_) + 1; }
  void loadLine(std::size_t index);

  std::vector<std::string> lines_;
  std::string batchName_;
  Screen screen_;
  Variables variables_;
  std::vector<Warning> warnings_;
  std::vector<IfBlock> ifBlocks_;
  std::optional<KeyWait> waiting_;
  bool echoOn_ = false;

  std::size_t lineIndex_ = 0;
  std::vector<std::string> commands_;  // of the current line
  std::size_t commandIndex_ = 0;
  long stepsLeft_;

  // Filled while a key press runs on.
  PressOutcome* outcome_ = nullptr;
};

}  // namespace tolva::preview
