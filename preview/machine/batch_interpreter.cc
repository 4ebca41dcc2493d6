#include "preview/machine/batch_interpreter.h"

#include <memory>

#include "platform/ascii_text.h"
#include "platform/dos_path.h"
#include "preview/batch/batch_condition.h"
#include "preview/batch/batch_lines.h"
#include "preview/batch/batch_program_limit.h"
#include "preview/batch/batch_text.h"
#include "preview/batch/command_words.h"
#include "preview/batch/dos_batch_path.h"
#include "preview/batch/dos_internal_commands.h"
#include "preview/batch/shown_text.h"

namespace tolva::preview {
namespace {

constexpr long kMostSteps = 100000;

// The commands the preview carries out, whose names may run into their
// arguments ("goto:menu"); ECHO, which it carries out too, is read only as
// a word of its own. The rest of 4DOS's own commands are only noted.
constexpr std::string_view kCarriedOut[] = {"cls",   "drawbox", "scrput", "screen", "inkey", "iff",
                                            "elseiff", "else",  "endiff", "beep",   "goto",  "set",
                                            "unset", "rem",     "quit",   "cancel", "exit"};

// The first word of a command, lower-cased: its name.
std::string commandName(std::string_view command) {
  const auto words = splitWords(command);
  return words.empty() ? std::string() : lowerCased(words[0].text);
}

bool isDigit(char byte) { return byte >= '0' && byte <= '9'; }

bool isCarriedOut(std::string_view name) {
  for (const std::string_view carried : kCarriedOut) {
    if (name == carried) return true;
  }
  return false;
}

// The commands that show a text: what their text holds is read by 4DOS as
// redirections, pipes and quotes too.
bool showsText(std::string_view name) {
  return name == "scrput" || name == "screen" || name == "echo" || name == "inkey";
}

// The commands that put a text of the menu on its screen: a "^" or a "|"
// in that text is the author's text to 4DOS too, and what follows it runs
// as a command nobody meant. ECHO is a command of its own: a "^" after it
// ends it as it ends any command, and a "|" pipes its output on.
bool showsMenuText(std::string_view name) { return name == "scrput" || name == "screen" || name == "inkey"; }

// An internal command's name ends at a byte such as "/" or ":", so that
// "goto:menu" is GOTO; a sign or a digit does not end it: "drawbox-1 ..."
// is one word, a command 4DOS does not know.
std::string withNameSeparated(std::string_view command) {
  std::size_t end = 0;
  while (end < command.size() && isAsciiLetter(command[end])) ++end;
  if (end == 0 || end == command.size() || isBlankOrTab(command[end])) return std::string(command);
  const char next = command[end];
  if (isDigit(next) || next == '-' || next == '+') return std::string(command);
  const std::string name = lowerCased(command.substr(0, end));
  if (isCarriedOut(name)) return name + " " + std::string(command.substr(end));
  return std::string(command);
}

// Whether 4DOS runs the command that starts with this word itself: the word
// is the name of one of its own commands, or such a name ended by a byte
// that ends a name ("cd\games", "goto:menu"; not "md5", not "drawbox-1").
bool startsInternalCommand(std::string_view word) {
  const std::string name = lowerCased(word);
  if (is4DosInternalCommand(name)) return true;
  std::size_t end = 0;
  while (end < name.size() && isAsciiLetter(name[end])) ++end;
  if (end == 0 || end == name.size()) return false;
  const char next = name[end];
  if (isDigit(next) || next == '-' || next == '+') return false;
  return is4DosInternalCommand(std::string_view(name).substr(0, end));
}

// A name that is an internal command's joined to a number ("drawbox-1"):
// 4DOS looks for a program of that name and finds none.
bool isInternalJoinedToNumber(std::string_view name) {
  std::size_t end = 0;
  while (end < name.size() && isAsciiLetter(name[end])) ++end;
  if (end == 0 || end == name.size()) return false;
  const std::string_view joined = name.substr(0, end);
  if (!isCarriedOut(joined) && joined != "echo") return false;
  std::size_t at = end;
  if (name[at] == '-' || name[at] == '+') ++at;
  if (at == name.size()) return false;
  for (; at < name.size(); ++at) {
    if (!isDigit(name[at])) return false;
  }
  return true;
}

// The first word of a command as written, for 4DOS's "Unknown command".
std::string_view firstWord(std::string_view command) {
  const auto words = splitWords(command);
  return words.empty() ? std::string_view() : words[0].text;
}

// Why 4DOS runs no DRAWBOX for "drawbox-1".
std::string joinedNameWarning(std::string_view word) {
  const std::string_view joined = word.substr(0, word.find_first_of("+-0123456789"));
  return "4DOS reads " + quoted(word) + " as one word, a command it does not know, so no " + upperCased(joined) +
         " runs (the number " + std::string(word.substr(joined.size())) + " is joined to the name)";
}

}  // namespace

BatchInterpreter::BatchInterpreter(std::string_view program, std::string batchName, bool echoOn)
    : batchName_(std::move(batchName)), echoOn_(echoOn), stepsLeft_(kMostSteps) {
  auto read = std::make_shared<Program>();
  if (tooLargeFor4Dos(program.size())) {
    // 4DOS reads the whole program first and runs nothing of one this
    // large; the warning is the reader's, who knows the file's full size.
    screen_.writeTty(batchName_ + " [0]  Out of memory \"" + batchName_ + "\"\r\n");
    program_ = std::move(read);
    return;
  }
  const std::vector<std::string> fileLines = splitBatchLines(program);
  for (std::size_t i = 0; i < fileLines.size(); ++i) {
    if (fileLines[i].size() > kLongestLine) {
      warnAt(static_cast<int>(i) + 1,
                 "the line is " + std::to_string(fileLines[i].size()) + " bytes long: 4DOS runs its first " +
                     std::to_string(kLongestLine) + " bytes as one line and the rest as a line of its own",
                 {WarningAbout::Kind::kLength, {}});
    }
  }
  RunLines run = linesAsRun(fileLines);
  read->lines = std::move(run.lines);
  read->numbers = std::move(run.numbers);
  read->commands.resize(read->lines.size());
  for (std::size_t i = 0; i < read->lines.size(); ++i) {
    const std::string_view line = withoutLeadingBlanksAndTabs(read->lines[i]);
    if (line.starts_with(':')) {
      // The search for a label starts at the top: the first line of a name is the one found.
      const auto words = splitWords(line.substr(1));
      if (!words.empty() && words[0].begin == 0) read->labels.emplace(lowerCased(words[0].text), i);
      continue;  // a label or a comment never runs
    }
    read->commands[i] = splitCommands(line);
  }
  program_ = std::move(read);
  loadLine(0);
}

BatchInterpreter BatchInterpreter::branch() const {
  BatchInterpreter copy = *this;
  // What this one warned of already is not warned of again by the copy.
  copy.warnings_.clear();
  return copy;
}

void BatchInterpreter::loadLine(std::size_t index) {
  lineIndex_ = index;
  commandIndex_ = 0;
  commands_.clear();
  restOfText_.reset();
  if (index >= lines().size()) return;
  // The rest of a line cut at 511 bytes runs as a line of its own.
  if (index > 0 && program_->numbers[index] == program_->numbers[index - 1]) restOfText_ = 0;
  commands_ = program_->commands[index];
}

bool BatchInterpreter::runToKeyWait() { return run() == RunEnd::kWaits; }

void BatchInterpreter::renewSteps() { stepsLeft_ = kMostSteps; }

BatchInterpreter::RunEnd BatchInterpreter::run() {
  while (lineIndex_ < lines().size()) {
    if (commandIndex_ >= commands_.size()) {
      loadLine(lineIndex_ + 1);
      continue;
    }
    if (--stepsLeft_ < 0) {
      if (press_) {
        press_->outcome->ending = PressOutcome::Ending::kStopped;
      } else {
        warn("the batch program ran " + std::to_string(kMostSteps) +
             " commands without waiting for a key; the preview stopped it here");
      }
      lineIndex_ = lines().size();
      break;
    }
    const std::string command = commands_[commandIndex_++];
    const Step step = execute(command);
    if (step == Step::kWait) return RunEnd::kWaits;
    if (step == Step::kPause) return RunEnd::kPaused;
    if (step == Step::kEnd) {
      lineIndex_ = lines().size();
      break;
    }
  }
  return RunEnd::kEnds;
}

bool BatchInterpreter::accepts(std::string_view storedValue) const {
  if (!waiting_) return false;
  if (!waiting_->accepted) return true;
  for (const std::string& value : *waiting_->accepted) {
    if (equalIgnoringCase(value, storedValue)) return true;
  }
  return false;
}

PressOutcome BatchInterpreter::press(std::string_view storedValue, KeyTestRule rule) {
  PressOutcome outcome;
  if (!waiting_) return outcome;
  if (rule.kind == KeyTestRule::Kind::kEvaluate && !accepts(storedValue)) {
    outcome.ending = PressOutcome::Ending::kNotAccepted;
    outcome.beeps = 1;
    return outcome;
  }
  const KeyWait wait = *waiting_;
  waiting_.reset();
  const std::string variable = upperCased(wait.variable);
  variables_[variable] = std::string(storedValue);
  const bool printable = storedValue.size() == 1 && static_cast<unsigned char>(storedValue[0]) >= ' ';
  if (wait.echo && printable) screen_.writeTty(storedValue);
  if (wait.lineEnd) screen_.writeTty("\r\n");
  press_ = Press{&outcome, variable, rule};
  runPress(outcome);
  return outcome;
}

PressOutcome BatchInterpreter::resume() {
  PressOutcome outcome;
  if (!press_) return outcome;
  runPress(outcome);
  return outcome;
}

void BatchInterpreter::runPress(PressOutcome& outcome) {
  press_->outcome = &outcome;
  const std::size_t warnedBefore = warnings_.size();
  const RunEnd end = run();
  outcome.warnings.assign(warnings_.begin() + static_cast<std::ptrdiff_t>(warnedBefore), warnings_.end());
  if (end == RunEnd::kPaused) {
    press_->outcome = nullptr;
    outcome.ending = PressOutcome::Ending::kPaused;
    return;
  }
  press_.reset();
  if (outcome.ending != PressOutcome::Ending::kStopped) {
    outcome.ending = end == RunEnd::kWaits ? PressOutcome::Ending::kWaitsAgain : PressOutcome::Ending::kEnds;
  }
}

void BatchInterpreter::noteCommand(std::string_view command, bool pipesInto) {
  if (!press_ || press_->jumped) return;
  press_->outcome->commands.push_back(
      RunCommand{currentLine(), commandName(command), std::string(withoutTrailingBlanksAndTabs(command)), pipesInto});
}

BatchInterpreter::Step BatchInterpreter::execute(std::string_view given) {
  given = withoutLeadingBlanksAndTabs(given);
  // A leading "@" keeps the command from being echoed.
  const bool silent = given.starts_with('@');
  if (silent) given = withoutLeadingBlanksAndTabs(given.substr(1));
  if (given.empty()) return Step::kNext;
  const std::string separated = withNameSeparated(given);
  std::string_view raw = separated;
  const std::string name = commandName(raw);
  if (name == "iff" || name == "elseiff" || name == "else" || name == "endiff") {
    // The block words are echoed where the block around them runs.
    const bool blockRuns = (name == "iff" || ifBlocks_.empty()) ? active() : ifBlocks_.back().parentActive;
    if (!silent && blockRuns) echoCommand(expandPercents(given, variables_, batchName_));
    return blockCommand(name, raw);
  }
  if (!active()) return Step::kNext;

  std::string command = expandPercents(raw, variables_, batchName_);
  if (!silent) echoCommand(expandPercents(given, variables_, batchName_));
  if (refusedAsRestOfText(command)) {
    noteCommand(command);  // 4DOS runs it, as a command it does not know
    return Step::kNext;
  }
  if (isInternalJoinedToNumber(name)) {
    refuse("Unknown command " + quoted(firstWord(command)), joinedNameWarning(firstWord(command)));
    return Step::kNext;
  }
  std::string shownRaw(raw);
  outputRedirected_ = false;
  bool pipes = false;
  if (showsText(name) && !takeRedirections(name, shownRaw, command, pipes)) return Step::kNext;
  if (press_ && name != "rem") {
    // As 4DOS runs it, its redirections kept, up to a pipe.
    const std::string asRun = expandPercentsAsTold(raw, variables_, batchName_);
    noteCommand(pipes ? splitShownCommand(asRun).beforePipe : asRun, pipes);
  }
  raw = shownRaw;
  // A line that is too long as written has its own warning, which tells what 4DOS does with it.
  if (command.size() > kLongestLine && lines()[lineIndex_].size() <= kLongestLine) {
    refuse("Command line too long", "after %-expansion the command is " + std::to_string(command.size()) +
                                        " bytes long; 4DOS refuses it (at most 511)");
    return Step::kNext;
  }
  if (name == "cls") {
    cls(command);
  } else if (name == "drawbox") {
    drawbox(command);
  } else if (name == "scrput") {
    scrput(raw, command);
  } else if (name == "screen") {
    screenCommand(raw, command);
  } else if (name == "inkey") {
    return inkey(raw, command);
  } else if (name == "beep") {
    if (press_) ++press_->outcome->beeps;
  } else if (name == "goto") {
    return gotoLabel(command);
  } else if (name == "echo") {
    echo(raw, command);
  } else if (name == "set") {
    set(command);
  } else if (name == "unset") {
    unset(command);
  } else if (name == "quit" || name == "cancel" || name == "exit") {
    // QUIT and CANCEL end the batch program, EXIT ends 4DOS itself.
    return Step::kEnd;
  } else if (pauseAfterPrograms_ && press_ && !press_->jumped && (name == "call" || !is4DosInternalCommand(name))) {
    return Step::kPause;
  }
  return Step::kNext;
}

BatchInterpreter::Step BatchInterpreter::blockCommand(std::string_view name, std::string_view raw) {
  if (name == "iff") {
    IfBlock block;
    block.parentActive = active();
    if (block.parentActive) {
      block.active = decideTest(raw);
      block.branchTaken = block.active;
    } else {
      block.active = false;
    }
    ifBlocks_.push_back(block);
    return Step::kNext;
  }
  if (ifBlocks_.empty()) {
    refuse("Unknown command \"" + upperCased(name) + "\"",
           "4DOS refuses " + upperCased(name) + " without an IFF before it");
    return Step::kNext;
  }
  IfBlock& block = ifBlocks_.back();
  if (name == "endiff") {
    ifBlocks_.pop_back();
  } else if (name == "else") {
    block.active = block.parentActive && !block.branchTaken;
    block.branchTaken = true;
  } else if (block.parentActive && !block.branchTaken) {
    block.active = decideTest(raw);
    block.branchTaken = block.active;
  } else {
    block.active = false;
  }
  return Step::kNext;
}

std::optional<KeyTest> BatchInterpreter::keyTestOf(std::string_view raw) const {
  if (!press_) return std::nullopt;
  const std::optional<Condition> written = parseCondition(raw);
  if (!written) return std::nullopt;
  auto unquoted = [](std::string_view word) {
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') word = word.substr(1, word.size() - 2);
    return word;
  };
  auto namesVariable = [&](std::string_view word) {
    word = unquoted(word);
    if (!word.starts_with('%')) return false;
    word.remove_prefix(1);
    if (word.ends_with('%')) word.remove_suffix(1);
    return equalIgnoringCase(word, press_->variable);
  };
  const bool leftIsKey = namesVariable(written->left);
  if (!leftIsKey && !namesVariable(written->right)) return std::nullopt;
  KeyTest test;
  test.place = TestPlace{currentLine(), commandIndex_ - 1};
  test.raw = std::string(raw);
  test.written = written->left + " " + written->op + " " + written->right;
  test.key = std::string(unquoted(expandPercents(leftIsKey ? written->right : written->left, variables_, batchName_)));
  test.writtenKey = std::string(unquoted(leftIsKey ? written->right : written->left));
  test.op = written->op;
  test.negate = written->negate;
  return test;
}

bool BatchInterpreter::decideTest(std::string_view raw) {
  std::optional<KeyTest> test = keyTestOf(raw);
  if (!test) return condition(raw);
  PressOutcome& outcome = *press_->outcome;
  bool holds = false;
  switch (press_->rule.kind) {
    case KeyTestRule::Kind::kEvaluate: holds = condition(raw); break;
    case KeyTestRule::Kind::kAllFalse: holds = false; break;
    case KeyTestRule::Kind::kOnlyOne: holds = test->place == press_->rule.place; break;
  }
  outcome.tests.push_back(std::move(*test));
  if (holds && !outcome.chosen) outcome.chosen = outcome.tests.size() - 1;
  return holds;
}

std::vector<bool> BatchInterpreter::keyTestHolds(const KeyTest& test, const std::vector<std::string>& values) const {
  std::vector<bool> holds(values.size(), false);
  if (!waiting_) return holds;
  Variables variables = variables_;
  std::string& variable = variables[upperCased(waiting_->variable)];
  for (std::size_t i = 0; i < values.size(); ++i) {
    variable = values[i];
    const std::optional<Condition> parsed = parseCondition(expandPercents(test.raw, variables, batchName_));
    holds[i] = parsed && conditionHolds(*parsed).value_or(false);
  }
  return holds;
}

bool BatchInterpreter::condition(std::string_view raw) {
  const std::string text = expandPercents(raw, variables_, batchName_);
  const std::optional<Condition> parsed = parseCondition(text);
  const std::optional<bool> holds = parsed ? conditionHolds(*parsed) : std::nullopt;
  if (!holds) {
    warn("the preview cannot work out the condition " + quoted(withoutTrailingBlanksAndTabs(text)) + " and takes it as false");
    return false;
  }
  return *holds;
}

void BatchInterpreter::warnAt(int line, std::string text, WarningAbout about) {
  if (!warned_.insert(std::to_string(line) + ":" + text).second) return;
  warnings_.push_back(Warning{line, std::move(text), std::move(about)});
}

std::string BatchInterpreter::messageStart() const {
  return batchName_ + " [" + std::to_string(currentLine()) + "]  ";
}

void BatchInterpreter::refuse(std::string_view message, std::string warning, WarningAbout about) {
  screen_.writeTty(messageStart() + std::string(message) + "\r\n");
  warn(std::move(warning), std::move(about));
}

BatchInterpreter::Step BatchInterpreter::gotoLabel(std::string_view command) {
  auto words = splitWords(command);
  std::size_t at = 1;
  bool keepBlocks = false;
  if (at < words.size() && equalIgnoringCase(words[at].text, "/i")) {
    keepBlocks = true;
    ++at;
  }
  std::string_view label = at < words.size() ? words[at].text : std::string_view();
  if (label.starts_with(':')) label.remove_prefix(1);
  // What follows the jump (the menu drawn again) is told by the outcome's ending.
  if (press_) press_->jumped = true;
  if (const auto found = program_->labels.find(lowerCased(label)); found != program_->labels.end()) {
    if (!keepBlocks) ifBlocks_.clear();
    loadLine(found->second);
    return Step::kJumped;
  }
  if (equalIgnoringCase(label, "eof")) return Step::kEnd;
  if (press_ && press_->outcome) press_->outcome->missingLabel = std::string(label);
  refuse("Label not found", "4DOS finds no label " + quoted(label) + " and ends the batch program");
  return Step::kEnd;
}

bool BatchInterpreter::takeRedirections(std::string_view name, std::string& raw, std::string& command, bool& pipes) {
  const ShownCommand shown = splitShownCommand(command);
  const std::string text = shortened(withoutTrailingBlanksAndTabs(command));
  const std::string asWritten = " (in back-quotes, `...`, 4DOS shows < > | ^ as written)";
  if (shown.openBackQuote) {
    refuse("No closing quote", "the command " + text + " has a back-quote with no other to close it: 4DOS shows "
                                   "\"No closing quote\" and does not run it");
    return false;
  }
  for (const Redirection& redirection : shown.redirections) {
    if (const std::string device = dosDeviceName(redirection.file); !device.empty()) {
      takeDevice(name, redirection, device, text, asWritten);
      continue;
    }
    const std::string file = dosFilePath(batchName_, redirection.file);
    if (redirection.kind == Redirection::Kind::kInput) {
      refuse("File not found " + quoted(file),
             "4DOS reads " + quoted(redirection.written) + " in " + text + " as input from the file " + file +
                 ": where there is none, as the preview takes it, it shows \"File not found\" and runs nothing of "
                 "the command" + asWritten);
      return false;
    }
    outputRedirected_ = true;
    warn("4DOS reads " + quoted(redirection.written) + " in " + text + " as output to the file " + file +
         (redirection.kind == Redirection::Kind::kAppend ? ", which it creates if it is not there"
                                                          : ", which it creates empty each time the line runs") +
         " (the preview creates no file); " +
         (name == "scrput" ? std::string("scrput still shows the text before it") : "the text goes into the file, not onto the screen") +
         asWritten);
  }
  const bool menuText = showsMenuText(name);
  const auto runsOnItsOwn = [&](std::string_view rest) {
    const std::string_view word = firstWord(rest);
    return " as a command of its own" +
           (startsInternalCommand(word) ? std::string()
                                        : ", which it does not know (Unknown command " + quoted(word) + ")") +
           asWritten;
  };
  if (shown.piped) {
    commands_.insert(commands_.begin() + static_cast<std::ptrdiff_t>(commandIndex_), *shown.piped);
    pipes = true;
    // scrput writes to the screen itself; the TTY output of the others goes into the pipe.
    if (name != "scrput") outputRedirected_ = true;
    if (menuText) {
      restOfText_ = commandIndex_;
      warn("4DOS reads the \"|\" in " + text + " as a pipe" +
           (name == "scrput" ? std::string() : ", and the text goes into it, not onto the screen") + ": it runs " +
           shortened(*shown.piped) + runsOnItsOwn(*shown.piped));
    } else {
      warn("4DOS reads the \"|\" in " + text + " as a pipe: it runs " + shortened(*shown.piped) +
           " as a command of its own, with the text as its input, not on the screen" + asWritten);
    }
  } else if (menuText && commandIndex_ < commands_.size() &&
             !withoutLeadingBlanksAndTabs(commands_[commandIndex_]).empty()) {
    // A "^" in the text ended the command: the rest runs on its own.
    const std::string_view rest = withoutLeadingBlanksAndTabs(withoutTrailingBlanksAndTabs(commands_[commandIndex_]));
    restOfText_ = commandIndex_;
    // A hand-written program may mean a command 4DOS has there ("scrput ... ^ beep").
    if (fromDescription_ || !startsInternalCommand(firstWord(rest))) {
      warn("4DOS reads the \"^\" after " + text + " as the end of the command: it runs " + shortened(rest) +
           runsOnItsOwn(rest));
    }
  }
  command = shown.command;
  raw = splitShownCommand(raw).command;
  return true;
}

void BatchInterpreter::takeDevice(std::string_view name, const Redirection& redirection, const std::string& device,
                                  const std::string& text, const std::string& asWritten) {
  // DOS has its devices in every folder: nothing is created, and nothing is missing.
  const std::string start = "4DOS reads " + quoted(redirection.written) + " in " + text;
  if (redirection.kind == Redirection::Kind::kInput) {
    warn(start + " as input from the device " + device + ", and runs the command" + asWritten);
    return;
  }
  std::string what = ", the printer";
  if (device == "NUL") what = ", which discards it";
  if (device == "CON") what = ", the screen";
  if (device == "AUX" || device.starts_with("COM")) what = ", the serial port";
  if (device == "CLOCK$") what = ", the clock";
  if (device != "CON") outputRedirected_ = true;
  const std::string shown = name == "scrput" ? "; scrput still shows the text before it"
                            : device == "CON" ? std::string()
                                              : "; the text does not appear on the screen";
  warn(start + " as output to the device " + device + what + " (no file is created)" + shown +
       asWritten);
}

bool BatchInterpreter::refusedAsRestOfText(std::string_view command) {
  if (!restOfText_ || *restOfText_ + 1 != commandIndex_) return false;
  restOfText_.reset();
  if (startsInternalCommand(firstWord(command))) return false;
  // The rest of a menu's text names no program on the DOS machine; the
  // warning at the text says so.
  screen_.writeTty(messageStart() + "Unknown command " + quoted(firstWord(command)) + "\r\n");
  return true;
}

void BatchInterpreter::print(std::string_view text) {
  if (!outputRedirected_) screen_.writeTty(text);
}

void BatchInterpreter::echoCommand(std::string_view command) {
  if (echoOn_) screen_.writeTty(std::string(withoutTrailingBlanksAndTabs(command)) + "\r\n");
}

void BatchInterpreter::echo(std::string_view raw, std::string_view command) {
  const auto words = splitWords(command);
  if (words.size() == 2 && (equalIgnoringCase(words[1].text, "off") || equalIgnoringCase(words[1].text, "on"))) {
    echoOn_ = equalIgnoringCase(words[1].text, "on");
    return;
  }
  if (const auto rawWords = splitWords(raw); rawWords.size() > 1) warnAboutPercents(raw.substr(rawWords[0].end + 1));
  if (words.size() == 1) return;
  print(std::string(command.substr(words[0].end + 1)) + "\r\n");
}

void BatchInterpreter::set(std::string_view command) {
  const auto words = splitWords(command);
  if (words.size() < 2) return;
  const std::string_view assignment = withoutTrailingBlanksAndTabs(command.substr(words[1].begin));
  const std::size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) return;
  const std::string name = upperCased(withoutTrailingBlanksAndTabs(assignment.substr(0, equals)));
  const std::string_view value = assignment.substr(equals + 1);
  if (value.empty()) {
    variables_.erase(name);
  } else {
    variables_[name] = std::string(value);
  }
}

void BatchInterpreter::unset(std::string_view command) {
  const auto words = splitWords(command);
  for (std::size_t i = 1; i < words.size(); ++i) variables_.erase(upperCased(words[i].text));
}

}  // namespace tolva::preview
