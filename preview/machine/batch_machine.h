// The 4DOS machine: runs a batch program's lines as 4DOS runs them, on an
// 80x25 screen: labels and GOTO, IFF blocks, batch variables, echo, and
// each command through its unit in commands/command_table.h. A command it
// does not carry out (a program, or one of 4DOS's commands that changes
// nothing on the screen) is only noted. What 4DOS would refuse is printed
// on the screen as 4DOS prints it, and a warning tells the author why.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "preview/batch/percent_expansion.h"
#include "preview/batch/warning.h"
#include "preview/commands/command_table.h"
#include "preview/commands/machine.h"
#include "preview/machine/batch_program.h"
#include "preview/machine/if_blocks.h"
#include "preview/screen/screen.h"

namespace tolva::preview {

// The most commands one run carries out: a loop that waits for no key is
// stopped after them.
inline constexpr long kMostSteps = 100000;

// Where a command stands: its line (from 1) and which command of the line.
struct CommandPlace {
  int line = 0;
  std::size_t command = 0;
  bool operator==(const CommandPlace&) const = default;
};

// A command as it runs, for those who watch a key's run.
struct RunCommand {
  int line = 0;
  std::string name;  // the command's name, lower-cased
  std::string text;  // after %-expansion, with its redirections
  bool pipesInto = false;  // its output goes through "|" into the command after it
  // A program the drives do not hold: where 4DOS looked for it, as a
  // warning tells it; 4DOS says "Unknown command" and goes on.
  std::string notFound;
};

// What the run of a key press is told while the machine runs, and what it
// decides: the key tests, and whether to stop after a program.
class RunWatcher {
 public:
  // Each command but REM and the IFF words, at its line: as it runs,
  // whether it pipes into the command after it, and where 4DOS looked for
  // the program it starts when the drives do not hold it (RunCommand).
  virtual void ran(int line, std::string_view text, bool pipesInto, std::string_view notFound) = 0;
  virtual void beeped() = 0;
  virtual void startsDrawingAgain() = 0;           // a CLS ran
  virtual void jumped() = 0;                       // a GOTO ran, whether it found its label or not
  virtual void labelMissing(std::string_view label) = 0;
  // How an IFF or ELSEIFF test decides when it tests the key; none when it
  // does not, and the machine evaluates it.
  virtual std::optional<bool> keyTest(std::string_view raw) = 0;
  // Whether the run stops after this command, which the machine does not
  // carry out, so that the watcher can run the program it starts first.
  virtual bool pausesAfter(std::string_view name) = 0;

 protected:
  ~RunWatcher() = default;
};

class BatchMachine {
 public:
  enum class Written {
    kByHand,
    // By tolva from a description: a "^" in a shown text is never meant,
    // so what follows it is warned of even when it is a command 4DOS has.
    kFromADescription
  };
  // batchName is the name 4DOS shows in its messages. echoOn is batch echo
  // at the start: on when the program is typed at the 4DOS prompt, off when
  // it is started from a batch file that turned it off.
  BatchMachine(std::string_view program, std::string batchName, bool echoOn = false,
               Written written = Written::kByHand);

  enum class Stop { kWaits, kEnds, kPaused, kOutOfSteps };
  // Runs on from where it stands until an INKEY waits, the program ends, or
  // the watcher pauses it, spending a step of steps on each command. When
  // the steps run out the program ends there (warned of when no watcher
  // watches).
  Stop run(long& steps, RunWatcher* watcher = nullptr);

  // The waiting INKEY takes the key with this stored value: it stores it in
  // its variable and shows it as it was told; the run goes on after it.
  void takeKey(std::string_view storedValue);

  // The INKEY that waits, if one does.
  const std::optional<KeyWait>& waiting() const { return waiting_; }
  int waitingLine() const { return waiting_ ? waiting_->line : 0; }

  const Screen& screen() const { return screen_; }
  // The batch variables now, by upper-case name.
  const Variables& variables() const { return variables_; }
  const std::string& batchName() const { return batchName_; }
  // Batch echo now: a batch program this one starts begins with it.
  bool echoOn() const { return echoOn_; }
  // Whether batch echo has shown a line on the screen so far.
  bool echoed() const { return echoed_; }
  // The screen, the environment and the current folders as another batch
  // program left them (one that this one called, or one that called this
  // one), for this one to run on: 4DOS has one of each for all.
  void continueFrom(const Screen& screen, const Variables& variables, const DosSession& session);
  // The drives on which the commands find their files, folders and
  // programs, and print what 4DOS prints when one is not there; without
  // them every one may be there. They must outlive the machine.
  void useDrives(const DosDrives* drives) { drives_ = drives; }
  // Where the commands stand on the DOS machine now.
  const DosSession& session() const { return session_; }
  // Whether an EXIT ended 4DOS itself.
  bool exited4Dos() const { return exited4Dos_; }
  // The commands run since the last call whose output the preview does
  // not know, and the screen does not show, each once, as told.
  std::vector<std::string> takeUnshown() { return std::exchange(unshown_, {}); }

  // The lines as 4DOS runs them: a line of more than 511 bytes is two or
  // more of them, each with the file's own line number, and each counted
  // as a line in 4DOS's messages.
  const std::vector<std::string>& lines() const { return program_->lines; }
  int lastLine() const { return program_->lastLine(); }
  const std::vector<Warning>& warnings() const { return warnings_; }

  // The command running now.
  CommandPlace place() const { return {currentLine(), commandIndex_ - 1}; }
  // An IFF test as 4DOS decides it; false, and warned of, when the preview
  // cannot work it out.
  bool condition(std::string_view raw);

 private:
  // The machine as its commands see it (commands/machine.h).
  class CommandSide;

  // TTY output of the running command, unless it goes to a file or a pipe.
  void print(std::string_view text);
  void warn(WarningCode code, std::string text, WarningAbout about = {}) {
    warnAt(currentLine(), code, std::move(text), std::move(about));
  }
  // 4DOS's message at the cursor, after "c:\menu.btm [3]  ", and the warning;
  // the line as 4DOS counts it (the running one unless given).
  void refuse(const Refusal& refusal, std::optional<int> countedLine = std::nullopt);
  bool jumpTo(std::string_view label, bool keepBlocks);
  void labelMissing(std::string_view label);
  void outputNotShown();

  // Runs one command; a stop when the run stops after it.
  std::optional<Stop> execute(std::string_view given);
  // The command after its "@", its echo and the IFF blocks: expanded,
  // its redirections taken, and run by its unit, or only noted.
  std::optional<Stop> runCommand(const std::string& name, const std::string& written);
  // A command 4DOS has no unit for, or a program; a stop when the run
  // stops after it.
  std::optional<Stop> startProgram(const std::string& name, std::string_view command, bool notFound);
  // Where 4DOS looked for the program a command starts, when it is not there.
  std::string whyNotFound(const std::string& name, std::string_view command) const;
  std::optional<Stop> iffWord(std::string_view name, std::string_view raw);
  // Echoes an IFF word as 4DOS does: IFF as written, an ELSEIFF 4DOS turns
  // to as "iff ...", ENDIFF where its block runs, ELSE never.
  void echoIffWord(std::string_view name, std::string_view given);
  // Whether an IFF or ELSEIFF test is one this 4DOS refuses, and refuses it.
  bool refusedTest(std::string_view raw);
  bool test(std::string_view raw);
  // The redirections of a command that shows a text; false when 4DOS
  // refuses the command for them.
  bool takeRedirectionsOf(Shown shown, std::string& raw, std::string& command, bool& pipes);
  // The rest of a menu's text, run as a command of its own: true when 4DOS
  // knows no such command and says so.
  bool refusedAsRestOfText(std::string_view command);
  // Tells the watcher of a command that runs.
  void tellRan(std::string_view text, bool pipesInto = false, std::string_view notFound = {});
  // The running command as the watcher is told it.
  std::string toldText() const;
  // The text the running command pipes into the next one, kept for it.
  void keepPiped(std::string_view text);
  // With batch echo on, 4DOS shows each command it runs at the cursor.
  void echoCommand(std::string_view command);
  // Notes a warning once: a menu drawn again repeats its commands, and a
  // loop may repeat one a hundred thousand times.
  void warnAt(int line, WarningCode code, std::string text, WarningAbout about);
  // Where in the running line a warning's cause stands, from 1: the word it
  // is about, else the running command.
  int columnOf(const WarningAbout& about) const;
  int currentLine() const {
    return lineIndex_ < program_->numbers.size() ? program_->numbers[lineIndex_] : lastLine() + 1;
  }
  // The running line as 4DOS counts it in its messages: each part of a line
  // cut at 511 bytes is a line of its own.
  int countedLine() const { return static_cast<int>(lineIndex_) + 1; }
  void loadLine(std::size_t index);
  void endProgram() { lineIndex_ = lines().size(); }

  std::shared_ptr<const BatchProgram> program_;
  std::string batchName_;
  Screen screen_;
  Variables variables_;
  std::vector<Warning> warnings_;
  std::unordered_set<std::string> warned_;  // "line:text" of each warning in warnings_
  IfBlocks ifBlocks_;
  std::optional<KeyWait> waiting_;
  bool echoOn_ = false;
  bool echoed_ = false;
  Written written_ = Written::kByHand;
  const DosDrives* drives_ = nullptr;
  DosSession session_;
  bool exited4Dos_ = false;
  bool tooLarge_ = false;  // 4DOS refuses the program when it starts to run it

  std::size_t lineIndex_ = 0;
  std::vector<std::string> commands_;  // of the current line
  std::size_t commandIndex_ = 0;
  // The command of the line that is the rest of a text cut at "^" or "|".
  std::optional<std::size_t> restOfText_;
  bool outputRedirected_ = false;  // the running command's output goes to a file or a pipe
  bool outputPiped_ = false;       // to a pipe: kept in piped_ for the command after it
  std::optional<std::size_t> pipedInto_;  // the command that reads piped_
  std::string piped_;
  // The command that runs now (set while it runs), as written, and whether
  // it pipes into the next.
  struct Running {
    const std::string* written = nullptr;
    bool pipes = false;
  };
  Running running_;
  std::vector<std::string> unshown_;
  RunWatcher* watcher_ = nullptr;  // while a run is watched
};

}  // namespace tolva::preview
