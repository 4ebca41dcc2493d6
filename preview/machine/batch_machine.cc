/*
 * Steps through a parsed batch program one command at a time and shows the effects on an emulated
 * screen. run() loads lines and hands commands to execute(), which settles the IFF words and
 * passes the rest to runCommand() for expansion, redirections and dispatch to a unit. Units act
 * back on the machine through CommandSide. A key wait or a pause keeps the position, so takeKey()
 * or the watcher's own work fits between two calls of run(). While a command runs, commandIndex_
 * already points past it, and the pipe, rest-of-text and column code count on that.
 */
#include "preview/machine/batch_machine.h"

#include <algorithm>

#include "platform/ascii_text.h"
#include "preview/batch/batch_condition.h"
#include "preview/batch/batch_lines.h"
#include "preview/batch/batch_program_limit.h"
#include "preview/batch/batch_text.h"
#include "preview/batch/command_words.h"
#include "preview/batch/dos_internal_commands.h"
#include "preview/batch/shown_text.h"
#include "preview/commands/command_table.h"
#include "preview/machine/command_name.h"
#include "preview/machine/text_redirections.h"

namespace tolva::preview {

// Passes the calls of a command unit on to the machine's private state. It holds a bare reference
// and is built on the stack for one command, so a unit must not keep it after its run returns.
class BatchMachine::CommandSide final : public Machine {
 public:
  explicit CommandSide(BatchMachine& machine) : machine_(machine) {}

  Screen& screen() override { return machine_.screen_; }
  Variables& variables() override { return machine_.variables_; }
  const std::string& batchName() const override { return machine_.batchName_; }
  void print(std::string_view text) override { machine_.print(text); }
  void warn(WarningCode code, std::string text, WarningAbout about) override {
    machine_.warn(code, std::move(text), std::move(about));
  }
  void refuse(const Refusal& refusal) override { machine_.refuse(refusal); }
  void setEcho(bool on) override { machine_.echoOn_ = on; }
  void beep() override {
    if (machine_.watcher_ != nullptr) machine_.watcher_->beeped();
  }
  void startsDrawingAgain() override {
    if (machine_.watcher_ != nullptr) machine_.watcher_->startsDrawingAgain();
  }
  bool jumpTo(std::string_view label, bool keepBlocks) override { return machine_.jumpTo(label, keepBlocks); }
  void labelMissing(std::string_view label) override { machine_.labelMissing(label); }
  // Records the wait but does not stop the run: that happens when the unit returns Step::kWait.
  // The line is filled in here because the machine knows where it stands.
  void waitForKey(KeyWait wait) override {
    wait.line = machine_.currentLine();
    machine_.waiting_ = std::move(wait);
  }
  const DosDrives* drives() const override { return machine_.drives_; }
  DosSession& session() override { return machine_.session_; }
  std::optional<std::string> pipedInput() const override {
    // The reader was inserted right after the command that pipes. If that one was command 0,
    // pipedInto_ is 1, and while the reader runs commandIndex_ is 2, so 2 - 1 matches. An unset
    // pipedInto_ matches no index.
    if (machine_.pipedInto_ != machine_.commandIndex_ - 1) return std::nullopt;
    return machine_.piped_;
  }
  void outputNotShown() override { machine_.outputNotShown(); }
  void exit4Dos() override { machine_.exited4Dos_ = true; }

 private:
  BatchMachine& machine_;
};

BatchMachine::BatchMachine(std::string_view program, std::string batchName, bool echoOn, Written written)
    : batchName_(std::move(batchName)), echoOn_(echoOn), written_(written) {
  if (tooLargeFor4Dos(program.size())) {
    // 4DOS reads the whole program first and runs nothing of one this
    // large; the warning is the reader's, who knows the file's full size.
    tooLarge_ = true;
    // An empty program keeps lines() usable, and run() then finds nothing to carry out.
    program_ = std::make_shared<const BatchProgram>();
    return;
  }
  std::vector<Warning> longLines;
  program_ = std::make_shared<const BatchProgram>(readBatchProgram(program, longLines));
  warnings_ = std::move(longLines);
  // Seeding the set with the same "line:text" key that warnAt builds keeps these warnings from
  // being added a second time.
  for (const Warning& warning : warnings_) warned_.insert(std::to_string(warning.line) + ":" + warning.text);
  loadLine(0);
}

BatchMachine::Stop BatchMachine::run(long& steps, RunWatcher* watcher) {
  // The exchange clears the flag, so a second call of run() does not print the message again.
  if (std::exchange(tooLarge_, false)) screen_.writeTty(batchName_ + " [0]  Out of memory \"" + batchName_ + "\"\r\n");
  watcher_ = watcher;
  std::optional<Stop> stop;
  while (!stop && lineIndex_ < lines().size()) {
    if (commandIndex_ >= commands_.size()) {
      // Moving to the next line costs no step, so blank lines and labels are free. A loop still
      // uses up the steps, because going back takes a jump, which is itself a command.
      loadLine(lineIndex_ + 1);
    } else if (--steps < 0) {
      if (watcher_ == nullptr) {
        warn(WarningCode::kTooManyCommands, "the batch program ran " + std::to_string(kMostSteps) +
             " commands without waiting for a key; the preview stopped it here");
      }
      stop = Stop::kOutOfSteps;
    } else {
      // A copy, because execute() may insert a piped command into commands_ or, on a jump, replace
      // the whole vector. The index moves on first, so that a jump's own setting of it is not
      // disturbed afterwards.
      const std::string command = commands_[commandIndex_++];
      stop = execute(command);
    }
  }
  watcher_ = nullptr;
  // Moves the position past the last line, so a later run() ends at once. kWaits and kPaused leave
  // it at the next command.
  if (stop == Stop::kOutOfSteps || stop == Stop::kEnds) endProgram();
  return stop.value_or(Stop::kEnds);
}

void BatchMachine::loadLine(std::size_t index) {
  lineIndex_ = index;
  commandIndex_ = 0;
  commands_.clear();
  restOfText_.reset();
  pipedInto_.reset();
  if (index >= lines().size()) return;
  // The rest of a line cut at 511 bytes runs as a line of its own.
  if (index > 0 && program_->numbers[index] == program_->numbers[index - 1]) restOfText_ = 0;
  // A copy of the line's commands: takeRedirectionsOf inserts into it, and a loop that comes back
  // to this line must find the list as it was parsed.
  commands_ = program_->commands[index];
}

std::optional<BatchMachine::Stop> BatchMachine::execute(std::string_view given) {
  given = withoutLeadingBlanksAndTabs(given);
  // A leading "@" keeps the command from being echoed.
  const bool silent = given.starts_with('@');
  if (silent) given = withoutLeadingBlanksAndTabs(given.substr(1));
  if (given.empty()) return std::nullopt;
  const std::string separated = withNameSeparated(given);
  const std::string name = commandName(separated);
  // Comes before the test for an active block, since an IFF, ELSE or ENDIFF inside a skipped
  // branch must still be counted for the blocks to pair up. The echo goes first because it depends
  // on the block state before the word changes it.
  if (isIffWord(name)) {
    if (!silent) echoIffWord(name, given);
    return iffWord(name, separated);
  }
  if (!ifBlocks_.active()) return std::nullopt;
  if (!silent) echoCommand(expandPercents(given, variables_, batchName_));
  return runCommand(name, separated);
}

// Takes a command through its checks in order: leftover text, a name joined to a number,
// redirections, then length. A refusal at one of them returns no stop, so the batch program goes
// on with the next command.
std::optional<BatchMachine::Stop> BatchMachine::runCommand(const std::string& name, const std::string& written) {
  std::string command = expandPercents(written, variables_, batchName_);
  if (refusedAsRestOfText(command)) {
    tellRan(command);  // 4DOS runs it, as a command it does not know
    return std::nullopt;
  }
  if (const std::optional<Refusal> refusal = joinedToANumber(name, command)) {
    refuse(*refusal);
    return std::nullopt;
  }
  const Command* unit = commandNamed(name);
  std::string raw = written;
  // Commands without a shown text skip takeRedirectionsOf, so without this reset the redirection
  // of an earlier command would swallow their output.
  outputRedirected_ = false;
  outputPiped_ = false;
  bool pipes = false;
  if (unit != nullptr && unit->shown != Shown::kNoText && !takeRedirectionsOf(unit->shown, raw, command, pipes)) {
    return std::nullopt;
  }
  // toldText() reads this, so it must be set before the watcher is told and before a unit can call
  // outputNotShown(). The pointer is good only during this call, as the string belongs to
  // execute().
  running_ = Running{&written, pipes};
  const std::string notFound = unit == nullptr ? whyNotFound(name, command) : std::string();
  // The watcher hears of the command before it runs, so a beep or a jump reported by the unit
  // comes after the command that caused it.
  if (watcher_ != nullptr && (unit == nullptr || unit->told)) tellRan(toldText(), pipes, notFound);
  // A line that is too long as written has its own warning, which tells what 4DOS does with it.
  if (command.size() > kLongestLine && lines()[lineIndex_].size() <= kLongestLine) {
    refuse({WarningCode::kLongCommand, "Command line too long", "after %-expansion the command is " + std::to_string(command.size()) +
                                         " bytes long; 4DOS refuses it (at most " + std::to_string(kLongestLine) +
                                         ")"});
    return std::nullopt;
  }
  if (unit == nullptr) return startProgram(name, command, !notFound.empty());
  CommandSide side(*this);
  switch (unit->run(side, CommandCall{raw, command})) {
    case Step::kNext:
    // A jump has already loaded its target line, so run() simply goes on from the new position.
    case Step::kJumped: return std::nullopt;
    case Step::kWait: return Stop::kWaits;
    case Step::kEnd: return Stop::kEnds;
  }
  return std::nullopt;
}

namespace {

// The word that names the program a command starts: the first, or CALL's.
std::string_view programWordOf(const std::string& name, std::string_view command) {
  const auto words = splitWords(command);
  // For "call other x" this picks "other", for "other x" also "other"; a bare "call" has no second
  // word and gives an empty view.
  const std::size_t at = name == "call" ? 1 : 0;
  return words.size() > at ? words[at].text : std::string_view();
}

}  // namespace

// An empty result means the program is not known to be missing, and runCommand() reads it that
// way. Internal commands need no file and are answered first. Dereferencing drives_ below relies
// on programPresence() not answering kMissing when there are no drives.
std::string BatchMachine::whyNotFound(const std::string& name, std::string_view command) const {
  const bool called = name == "call";
  if (!called && is4DosInternalCommand(name)) return {};
  const std::string_view program = programWordOf(name, command);
  if (programPresence(drives_, session_, program, called) != Presence::kMissing) return {};
  std::string why;
  WarningCode code{};
  findProgram(*drives_, session_, program, why, code);
  return why;
}

std::optional<BatchMachine::Stop> BatchMachine::startProgram(const std::string& name, std::string_view command,
                                                             bool notFound) {
  if (notFound) {
    // The warnings of the drives, and the key's run, say where the preview looked.
    refuse({WarningCode::kNoSuchProgram, "Unknown command " + quoted(programWordOf(name, command)), {}});
    return std::nullopt;
  }
  const bool starts = name == "call" || !is4DosInternalCommand(name);
  if (starts && programWordOf(name, command).empty()) return std::nullopt;  // CALL alone
  // On a pause the output is not noted as unshown, since the watcher may run the program itself.
  // The next run() goes on with the command after it.
  if (starts && watcher_ != nullptr && watcher_->pausesAfter(name)) return Stop::kPaused;
  outputNotShown();
  return std::nullopt;
}

void BatchMachine::echoIffWord(std::string_view name, std::string_view given) {
  if (!echoOn_) return;
  // Without an IFF open, 4DOS runs the word as any other command, and refuses it.
  if (name != "iff" && ifBlocks_.empty()) echoCommand(expandPercents(given, variables_, batchName_));
  if (name == "iff" && ifBlocks_.active()) echoCommand(given);
  // Dropping four characters turns "elseiff %k == 1" into "iff %k == 1", still unexpanded and in
  // the case it was written in.
  if (name == "elseiff" && ifBlocks_.seeksBranch()) echoCommand(given.substr(4));
  if (name == "endiff" && ifBlocks_.active()) echoCommand(given);
}

bool BatchMachine::refusedTest(std::string_view raw) {
  const std::optional<Condition> parsed = parseCondition(expandPercents(raw, variables_, batchName_));
  if (!parsed || parsed->op != "eqc") return false;
  refuse({WarningCode::kNoEqc, "Usage : IFF [NOT] condition THEN ^ ... [ELSE[IFF] ^ ...] ENDIFF",
          "this 4DOS has no EQC: it refuses the test with its usage message and runs every line of the block as a "
          "command (ELSEIFF, ELSE and ENDIFF as unknown commands); write == (which ignores case)",
          {WarningAbout::Kind::kWord, "eqc"}});
  return true;
}

std::optional<BatchMachine::Stop> BatchMachine::iffWord(std::string_view name, std::string_view raw) {
  if (name == "iff") {
    // A refused IFF opens no block, so the lines up to its ENDIFF run as plain commands. In a
    // skipped branch the test is not looked at, and the block is opened just to be counted.
    if (ifBlocks_.active() && refusedTest(raw)) return std::nullopt;
    // The test is handed over as a callable, so the blocks can leave it unevaluated, along with
    // its warnings, where its result does not matter.
    ifBlocks_.open([&] { return test(raw); });
  } else if (ifBlocks_.empty()) {
    const std::string_view word = firstWord(raw);
    refuse({WarningCode::kUnknownCommand, "Unknown command " + quoted(word),
            "4DOS refuses " + upperCased(word) + " without an IFF before it", {WarningAbout::Kind::kWord, std::string(word)}});
  } else if (name == "endiff") {
    ifBlocks_.close();
  } else if (name == "else") {
    ifBlocks_.otherwise();
  } else {
    // Unlike a refused IFF, a refused ELSEIFF counts as a false test: its block is already open
    // and stays so.
    ifBlocks_.elseIf([&] { return !refusedTest(raw) && test(raw); });
  }
  return std::nullopt;
}

bool BatchMachine::test(std::string_view raw) {
  if (watcher_ != nullptr) {
    // The watcher gets the text before %-expansion, so it can still see which variable is tested.
    if (const std::optional<bool> decided = watcher_->keyTest(raw)) return *decided;
  }
  return condition(raw);
}

bool BatchMachine::condition(std::string_view raw) {
  const std::string text = expandPercents(raw, variables_, batchName_);
  const std::optional<Condition> parsed = parseCondition(text);
  // Text that does not parse and a condition that parses but cannot be decided both end up empty
  // here, and get the same warning.
  const std::optional<bool> holds = parsed ? conditionHolds(*parsed) : std::nullopt;
  if (!holds) {
    warn(WarningCode::kUnreadCondition, "the preview cannot work out the condition " + quoted(withoutTrailingBlanksAndTabs(text)) +
         " and takes it as false");
    return false;
  }
  return *holds;
}

// Returns false and leaves the position and the blocks alone when the label is unknown. Otherwise
// it loads the label's own line, which has no commands, so run() moves on to the line below.
// Unless keepBlocks is set the open IFF blocks are forgotten, and an ENDIFF met later is refused
// as having no IFF.
bool BatchMachine::jumpTo(std::string_view label, bool keepBlocks) {
  // What follows the jump (the menu drawn again) is told by the outcome's ending.
  if (watcher_ != nullptr) watcher_->jumped();
  const auto found = program_->labels.find(lowerCased(label));
  if (found == program_->labels.end()) return false;
  if (!keepBlocks) ifBlocks_.clear();
  loadLine(found->second);
  return true;
}

bool BatchMachine::takeRedirectionsOf(Shown shown, std::string& raw, std::string& command, bool& pipes) {
  ShownCommandText text{shown, raw, command, std::nullopt, batchName_, written_ == Written::kFromADescription};
  // commandIndex_ is already past the running command, so this is the one that follows it on the
  // line.
  if (commandIndex_ < commands_.size()) text.next = commands_[commandIndex_];
  TextRedirections taken = takeRedirections(text);
  for (Warning& warning : taken.warnings) warn(warning.code, std::move(warning.text), std::move(warning.about));
  outputRedirected_ = taken.outputRedirected;
  if (taken.refusal) {
    refuse(*taken.refusal);
    return false;
  }
  if (taken.piped) {
    // Inserted at the next position, the command after the pipe runs next through the ordinary
    // loop and costs a step of its own. Later commands of the line move up by one.
    commands_.insert(commands_.begin() + static_cast<std::ptrdiff_t>(commandIndex_), *taken.piped);
    pipes = true;
    // scrput writes into the cells; the TTY output of the others goes into the pipe.
    outputPiped_ = shown != Shown::kMenuPut;
    pipedInto_ = commandIndex_;
    // Text from an earlier pipe on the same line must not reach this reader.
    piped_.clear();
  }
  if (taken.restOfTextNext) restOfText_ = commandIndex_;
  command = std::move(taken.command);
  raw = std::move(taken.raw);
  return true;
}

bool BatchMachine::refusedAsRestOfText(std::string_view command) {
  // True just while the marked command runs: with restOfText_ at 0, that is when commandIndex_ is
  // 1.
  if (!restOfText_ || *restOfText_ + 1 != commandIndex_) return false;
  restOfText_.reset();
  if (startsInternalCommand(firstWord(command))) return false;
  // The rest of a menu's text names no program on the DOS machine; the
  // warning at the text says so.
  refuse({WarningCode::kUnknownCommand, "Unknown command " + quoted(firstWord(command)), {}});
  return true;
}

void BatchMachine::tellRan(std::string_view text, bool pipesInto, std::string_view notFound) {
  if (watcher_ == nullptr) return;
  watcher_->ran(currentLine(), text, pipesInto, notFound);
}

std::string BatchMachine::toldText() const {
  // As 4DOS runs it, its redirections kept, up to a pipe.
  const std::string asRun = expandPercentsAsTold(*running_.written, variables_, batchName_);
  return std::string(withoutTrailingBlanksAndTabs(running_.pipes ? splitShownCommand(asRun).beforePipe : asRun));
}

void BatchMachine::outputNotShown() {
  // Output sent to a file or a pipe would not have been on the screen, so nothing is missing
  // there.
  if (outputRedirected_) return;
  std::string told = toldText();
  if (std::find(unshown_.begin(), unshown_.end(), told) == unshown_.end()) unshown_.push_back(std::move(told));
}

// Needs a waiting INKEY, as waiting_ is dereferenced unchecked. Clearing it does not resume the
// program; the caller does that with run().
void BatchMachine::takeKey(std::string_view storedValue) {
  const KeyWait wait = *waiting_;
  waiting_.reset();
  if (!wait.variable.empty()) variables_[upperCased(wait.variable)] = std::string(storedValue);
  // The cast keeps bytes from 0x80 up printable where char is signed. Control characters and
  // stored values longer than one byte are kept in the variable but not echoed.
  const bool printable = storedValue.size() == 1 && static_cast<unsigned char>(storedValue[0]) >= ' ';
  if (wait.echo && printable) screen_.writeTty(storedValue);
  if (wait.lineEnd) screen_.writeTty("\r\n");
}

// Replaces just the state shared between batch programs. The position, IFF blocks, echo setting
// and warnings stay this program's own.
void BatchMachine::continueFrom(const Screen& screen, const Variables& variables, const DosSession& session) {
  screen_ = screen;
  variables_ = variables;
  session_ = session;
}

void BatchMachine::print(std::string_view text) {
  if (outputPiped_) piped_ += text;
  if (!outputRedirected_) screen_.writeTty(text);
}

void BatchMachine::echoCommand(std::string_view command) {
  if (!echoOn_) return;
  screen_.writeTty(std::string(withoutTrailingBlanksAndTabs(command)) + "\r\n");
  echoed_ = true;
}

void BatchMachine::warnAt(int line, WarningCode code, std::string text, WarningAbout about) {
  if (!warned_.insert(std::to_string(line) + ":" + text).second) return;
  Warning warning{line, std::move(text), std::move(about)};
  // Reads warning.about because the parameter has been moved from. The column is worked out from
  // the line loaded now, so a warning has to be raised before the machine moves on.
  warning.column = columnOf(warning.about);
  warning.code = code;
  warnings_.push_back(std::move(warning));
}

int BatchMachine::columnOf(const WarningAbout& about) const {
  if (lineIndex_ >= lines().size()) return 1;
  // A line over 511 bytes runs as pieces of 511; this one starts further on.
  std::size_t piece = 0;
  for (std::size_t i = lineIndex_; i > 0 && program_->numbers[i - 1] == program_->numbers[lineIndex_]; --i) ++piece;
  const std::string& line = lines()[lineIndex_];
  std::size_t at = std::string::npos;
  if (about.kind == WarningAbout::Kind::kWord) at = placeOfWord(line, about.word);
  // Falls back to the running command when the word is not found. If that is not in the line
  // either, the column is the start of the piece.
  if (at == std::string::npos && commandIndex_ > 0 && commandIndex_ <= commands_.size()) {
    const std::string_view command = withoutLeadingBlanksAndTabs(commands_[commandIndex_ - 1]);
    if (!command.empty()) at = line.find(command);
  }
  // Offset 10 in the second piece gives 1 * 511 + 10 + 1 = column 522 of the line in the file.
  return static_cast<int>(piece * kLongestLine + (at == std::string::npos ? 0 : at) + 1);
}

// Writes straight to the screen rather than through print(), so the message shows even when the
// command's output is redirected. A refusal without warning text leaves just the message.
void BatchMachine::refuse(const Refusal& refusal, std::optional<int> countedLine) {
  const int line = countedLine.value_or(this->countedLine());
  screen_.writeTty(batchName_ + " [" + std::to_string(line) + "]  " + refusal.message + "\r\n");
  if (!refusal.warning.empty()) warn(refusal.code, refusal.warning, refusal.about);
}

void BatchMachine::labelMissing(std::string_view label) {
  if (watcher_ != nullptr) watcher_->labelMissing(label);
  // 4DOS has read to the end of the file by then, and names its last line.
  refuse({WarningCode::kLabelNotFound, "Label not found " + quoted(label),
          "4DOS finds no label " + quoted(label) + " and ends the batch program"},
         static_cast<int>(lines().size()));
}

}  // namespace tolva::preview
