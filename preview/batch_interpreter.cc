/*
 * Plays a batch program on a model screen, command by command, until it waits for a key or ends.
 * The constructor splits the program into lines and loads the first; run goes on from lineIndex_
 * and commandIndex_ until inkey fills waiting_. press then checks the key, stores it in the
 * variable and runs on, gathering beeps and outside commands in a PressOutcome. execute passes the
 * IFF family to blockCommand even inside a skipped branch, and expands percent signs before
 * handing over the other commands.
 */
#include "preview/batch_interpreter.h"

#include <charconv>
#include <cerrno>
#include <cstdlib>

#include "platform/dos_path.h"
#include "preview/batch_lines.h"
#include "preview/box_characters.h"
#include "preview/colour_words.h"
#include "preview/command_words.h"
#include "preview/key_names.h"

namespace tolva::preview {
namespace {

constexpr long kMostSteps = 100000;
// As a coordinate this asks for the centre. It has to be recognised before the range checks, since
// 999 itself is off the screen.
constexpr int kCentre = 999;
constexpr int kCentreRow = 12;  // the row 999 stands for
constexpr std::uint8_t kShadowAttribute = 0x08;
constexpr char kEscape = 0x18;

constexpr std::string_view kColorUsage = "COLOR [BRI][BLI] fg ON [BRI] bg [BORDER bc]";
constexpr std::string_view kDrawboxUsage =
    "DRAWBOX top left bottom right style [BRI][BLI] fg ON [BRI] bg [FILL bg] [SHA] [ZOOM]";
constexpr std::string_view kScrputUsage = "SCRPUT row col [BRI][BLI] fg ON [BRI] bg text";
constexpr std::string_view kScreenUsage = "SCREEN row col [text]";
constexpr std::string_view kInkeyUsage = "INKEY [/CDMPX /K\"mask\" /Wn] [text] %%var";

// The whole word must be the number: "+5" gives 5 and "-3" gives -3, while "12x", a lone "+" and a
// value too large for an int give nothing.
std::optional<int> wholeNumber(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string_view trimmedLeft(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view trimmedRight(std::string_view text) {
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string lowerCased(std::string_view text) {
  std::string lower(text);
  for (char& byte : lower) {
    if (byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte - 'A' + 'a');
  }
  return lower;
}

constexpr std::string_view kInternalNames[] = {"cls",   "drawbox", "scrput", "screen", "inkey", "iff",
                                               "elseiff", "else",  "endiff", "beep",   "goto",
                                               "set",   "unset",   "rem",    "quit",   "cancel", "exit"};

bool isLetter(char byte) { return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'); }

// The first word of a command, lower-cased: its name.
std::string commandName(std::string_view command) {
  const auto words = splitWords(command);
  return words.empty() ? std::string() : lowerCased(words[0].text);
}

// An internal command's name ends at the first byte that is not a letter
// or digit, so "drawbox-1 ..." is DRAWBOX with a first argument of -1.
std::string withNameSeparated(std::string_view command) {
  // The scan takes letters only. A digit right after them makes another name, so "beep2" stays
  // whole, while "drawbox-1 2" becomes "drawbox -1 2". The added blank shifts what follows, so
  // word offsets must be taken from the returned string, not from the one passed in.
  std::size_t end = 0;
  while (end < command.size() && isLetter(command[end])) ++end;
  if (end == 0 || end == command.size() || isBlank(command[end])) return std::string(command);
  const char next = command[end];
  if (next >= '0' && next <= '9') return std::string(command);
  const std::string name = lowerCased(command.substr(0, end));
  for (const std::string_view internal : kInternalNames) {
    if (name == internal) return name + " " + std::string(command.substr(end));
  }
  return std::string(command);
}

// The row and the column of SCRPUT and SCREEN: the first two words, or one
// word with a comma between them. Returns the index of the word after them.
struct Position {
  std::string_view row, column;
  std::size_t next = 0;
  std::size_t columnEnd = 0;  // offset just past the column in the command
  bool complete = false;
};

// "5,10" as one word gives row 5, column 10 and next 2. "5, 10" has nothing behind the comma, so
// it is read as two words; its row is then "5,", which coordinate does not accept as a number. The
// views point into the command the words were split from.
Position positionWords(const std::vector<Word>& words) {
  Position position;
  if (words.size() < 2) return position;
  const std::string_view first = words[1].text;
  if (const auto comma = first.find(','); comma != std::string_view::npos && comma + 1 < first.size()) {
    position.row = first.substr(0, comma);
    position.column = first.substr(comma + 1);
    position.next = 2;
    position.columnEnd = words[1].end;
    position.complete = true;
    return position;
  }
  if (words.size() < 3) return position;
  position.row = first;
  position.column = words[2].text;
  position.next = 3;
  position.columnEnd = words[2].end;
  position.complete = true;
  return position;
}

// A SCRPUT or SCREEN coordinate: "+n" and "-n" count from the cursor, 999
// centres. The result may be off the screen.
std::optional<int> coordinate(std::string_view word, int cursor, int centred) {
  const std::optional<int> value = wholeNumber(word);
  if (!value) return std::nullopt;
  // The word cannot be empty here, as wholeNumber has taken it. The value carries its own sign, so
  // with the cursor at 10, "-3" gives 7 and "+3" gives 13; "+999" is a distance too, not the
  // centre.
  if (word[0] == '+' || word[0] == '-') return cursor + *value;
  if (*value == kCentre) return centred;
  return value;
}

// SCRPUT's text: trailing blanks go unless back-quoted; back-quotes go; the
// escape character takes the next byte literally.
std::string scrputText(std::string_view text) {
  // Trailing blanks are cut only back to the last back-quote. In "`ab ` " that quote ends at 5, so
  // keep drops from 6 to 5 and the text comes out as "ab " with its quoted blank.
  std::size_t keep = text.size();
  bool inQuotes = false;
  std::size_t lastQuoted = 0;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    if (text[pos] == '`') {
      inQuotes = !inQuotes;
      lastQuoted = pos + 1;
    }
  }
  while (keep > lastQuoted && isBlank(text[keep - 1])) --keep;
  std::string out;
  for (std::size_t pos = 0; pos < keep; ++pos) {
    if (text[pos] == '`') continue;
    // Skipping to the next byte also lets an escaped back-quote through, as the test above has
    // already been passed. An escape that is the last byte kept has nothing to take and is shown
    // itself.
    if (text[pos] == kEscape && pos + 1 < keep) ++pos;
    out += text[pos];
  }
  return out;
}

std::string offScreen(std::string_view what, int value, std::string_view range) {
  return std::string(what) + " " + std::to_string(value) + " is off the screen (" + std::string(range) + ")";
}

// Where SCRPUT or SCREEN puts a text of textLength bytes, or, in refusal,
// why 4DOS refuses the place.
struct Placement {
  int row = 0;
  int column = 0;
  std::string refusal;
};

// The column is centred by the length of the text: 10 bytes start at (80 - 10) / 2 = 35, while 82
// bytes give -1 and are refused. The length is cast to int first so that this difference can go
// below zero. The row is checked before the column, so the refusal names only the first of two bad
// values.
Placement placeText(const Position& position, int cursorRow, int cursorColumn, std::size_t textLength) {
  const auto row = coordinate(position.row, cursorRow, kCentreRow);
  const auto column =
      coordinate(position.column, cursorColumn, (kScreenColumns - static_cast<int>(textLength)) / 2);
  if (!row || !column) return {0, 0, quoted(!row ? position.row : position.column) + " is not a number"};
  if (*row < 0 || *row >= kScreenRows) return {0, 0, offScreen("row", *row, "rows 0 to 24")};
  if (*column < 0 || *column >= kScreenColumns) {
    return {0, 0, offScreen("column", *column, "columns 0 to 79")};
  }
  return {*row, *column, {}};
}

// Used for texts quoted in warnings: past 40 bytes the rest becomes "...".
std::string shortened(std::string_view text) {
  constexpr std::size_t kShown = 40;
  if (text.size() <= kShown) return quoted(text);
  return quoted(std::string(text.substr(0, kShown)) + "...");
}

// The decimal number a word starts with, as std::from_chars reads one in
// its general format: 0 when it starts with none or the number is out of
// range. std::strtod is used because not every standard library's
// from_chars reads a double; it also takes a "+", and hexadecimal, which is
// cut off here at its "x".
double leadingDecimal(std::string_view word) {
  std::string text(word);
  if (!text.empty() && text[0] == '+') return 0;
  // A minus sign moves the test for "0x" one byte on. "0x1F" is cut to "0" and "-0x1F" to "-0", so
  // both read as zero.
  const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X')) {
    text.resize(digits + 1);
  }
  // strtod sets errno on a range error but does not reset it on success, so an old ERANGE would
  // turn a good number into 0.
  errno = 0;
  const double value = std::strtod(text.c_str(), nullptr);
  return errno == ERANGE ? 0 : value;
}

}  // namespace

BatchInterpreter::BatchInterpreter(std::string_view program, std::string batchName)
    : lines_(splitBatchLines(program)), batchName_(std::move(batchName)), stepsLeft_(kMostSteps) {
  // Overlong lines are reported here for the whole program, so even a line that is never reached
  // gets its warning.
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].size() > kLongestLine) {
      addWarning(warnings_, static_cast<int>(i) + 1,
                 "the line is " + std::to_string(lines_[i].size()) +
                     " bytes long; 4DOS reads no more than 511 bytes of a line");
    }
  }
  loadLine(0);
}

// commands_ is emptied before the early returns, so an index past the end or a label line leaves
// nothing to run, and run moves on by itself. ifBlocks_ is left alone, because an IFF block spans
// several lines.
void BatchInterpreter::loadLine(std::size_t index) {
  lineIndex_ = index;
  commandIndex_ = 0;
  commands_.clear();
  if (index >= lines_.size()) return;
  const std::string_view line = trimmedLeft(lines_[index]);
  if (line.starts_with(':')) return;  // a label or a comment never runs
  commands_ = splitCommands(line);
}

bool BatchInterpreter::runToKeyWait() { return run(); }

bool BatchInterpreter::run() {
  while (lineIndex_ < lines_.size()) {
    if (commandIndex_ >= commands_.size()) {
      loadLine(lineIndex_ + 1);
      continue;
    }
    if (--stepsLeft_ < 0) {
      warn("the batch program ran " + std::to_string(kMostSteps) +
           " commands without waiting for a key; the preview stopped it here");
      // Putting the position past the last line makes a later run return at once.
      lineIndex_ = lines_.size();
      break;
    }
    // A copy, because a GOTO reloads commands_ while execute is still reading this text. The index
    // moves on before the command runs, so after an INKEY the run resumes at the command behind
    // it, and after a jump the index set by loadLine stands.
    const std::string command = commands_[commandIndex_++];
    const Step step = execute(command);
    if (step == Step::kWait) return true;
    if (step == Step::kEnd) {
      lineIndex_ = lines_.size();
      break;
    }
  }
  return false;
}

PressOutcome BatchInterpreter::press(std::string_view storedValue) {
  PressOutcome outcome;
  if (!waiting_) return outcome;
  // A copy, because waiting_ is emptied below and run may fill it with the next wait while this
  // one is still in use.
  const KeyWait wait = *waiting_;
  // No list means that every key is taken; an empty list takes none. A key that is not accepted
  // returns before waiting_ is reset, so the same INKEY goes on waiting. Case is ignored in the
  // comparison, but the value is stored as it was pressed.
  if (wait.accepted) {
    bool found = false;
    for (const std::string& value : *wait.accepted) found = found || equalIgnoringCase(value, storedValue);
    if (!found) {
      outcome.ending = PressOutcome::Ending::kNotAccepted;
      outcome.beeps = 1;
      return outcome;
    }
  }
  waiting_.reset();
  // Variables are kept under upper-cased names, so the name INKEY was given must be upper-cased to
  // be found again.
  variables_[upperCased(wait.variable)] = std::string(storedValue);
  // Values of more than one byte and control bytes are not echoed. Without the unsigned cast,
  // bytes from 0x80 up could be negative and fail the comparison.
  const bool printable = storedValue.size() == 1 && static_cast<unsigned char>(storedValue[0]) >= ' ';
  if (wait.echo && printable) screen_.writeTty(storedValue);
  if (wait.lineEnd) screen_.writeTty("\r\n");
  // outcome_ points at a local and is valid only during this run, so it is reset before the
  // function returns. The handlers test it for null because they also run from runToKeyWait, which
  // has no outcome to fill.
  outcome_ = &outcome;
  const bool waitsAgain = run();
  outcome_ = nullptr;
  outcome.ending = waitsAgain ? PressOutcome::Ending::kWaitsAgain : PressOutcome::Ending::kEnds;
  return outcome;
}

BatchInterpreter::Step BatchInterpreter::execute(std::string_view given) {
  given = trimmedLeft(given);
  if (given.starts_with('@')) given = trimmedLeft(given.substr(1));
  if (given.empty()) return Step::kNext;
  // raw is a view into this string, so separated has to live until the handlers are done.
  const std::string separated = withNameSeparated(given);
  const std::string_view raw = separated;
  const std::string name = commandName(raw);
  // Handled before the active test, because an IFF inside a skipped branch must still be pushed
  // and its ENDIFF popped; otherwise that ENDIFF would close the outer block. The text goes on
  // unexpanded, and condition expands it when it is needed.
  if (name == "iff" || name == "elseiff" || name == "else" || name == "endiff") return blockCommand(name, raw);
  if (!active()) return Step::kNext;

  const std::string command = expandPercents(raw, variables_, batchName_);
  // The expanded length decides: a short command can grow too long through a variable's value.
  // Only this command is skipped; the program runs on.
  if (command.size() > kLongestLine) {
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
    if (outcome_ != nullptr) ++outcome_->beeps;
  } else if (name == "goto") {
    return gotoLabel(command);
  } else if (name == "echo") {
    echo(command);
  } else if (name == "set") {
    set(command);
  } else if (name == "unset") {
    unset(command);
  } else if (name == "rem") {
  } else {
    // A command that none of the branches above takes is recorded with its line, not carried out.
    // QUIT, CANCEL and EXIT are recorded too before they end the run.
    if (outcome_ != nullptr) outcome_->commands.push_back(RunCommand{currentLine(), std::string(trimmedRight(command))});
    // QUIT and CANCEL end the batch program, EXIT ends 4DOS itself.
    if (name == "quit" || name == "cancel" || name == "exit") return Step::kEnd;
  }
  return Step::kNext;
}

// Each block remembers whether its surroundings run, whether its present branch runs and whether a
// branch has been taken. With a false IFF, a true ELSEIFF and an ELSE, active goes false, true,
// false: the ELSEIFF sets branchTaken, and that shuts the ELSE.
BatchInterpreter::Step BatchInterpreter::blockCommand(std::string_view name, std::string_view raw) {
  if (name == "iff") {
    IfBlock block;
    // Read before the push, while the enclosing block is still on top of the stack.
    block.parentActive = active();
    if (block.parentActive) {
      block.active = condition(raw);
      block.branchTaken = block.active;
    } else {
      // The test of an IFF in a skipped branch is not worked out, so it cannot give a warning for
      // a command that does not run.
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
    // Set even when the ELSE branch is skipped, so that a later ELSEIFF or ELSE in the same block
    // stays shut.
    block.branchTaken = true;
  } else if (block.parentActive && !block.branchTaken) {
    // Reached by ELSEIFF only, and worked out only while no earlier branch has been taken.
    block.active = condition(raw);
    block.branchTaken = block.active;
  } else {
    block.active = false;
  }
  return Step::kNext;
}

bool BatchInterpreter::condition(std::string_view raw) {
  const std::string text = expandPercents(raw, variables_, batchName_);
  // Words, where a double-quoted string is one word even with blanks in it.
  std::vector<std::string> words;
  std::size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && isBlank(text[pos])) ++pos;
    if (pos == text.size()) break;
    std::string word;
    bool inQuotes = false;
    while (pos < text.size() && (inQuotes || !isBlank(text[pos]))) {
      if (text[pos] == '"') inQuotes = !inQuotes;
      word += text[pos++];
    }
    words.push_back(std::move(word));
  }
  // words[0] is IFF or ELSEIFF; the last word should be THEN.
  std::size_t first = 1;
  std::size_t last = words.size();
  // "iff not a == b then" has six words: THEN takes last from 6 to 5 and NOT takes first from 1 to
  // 2, which leaves the three that are needed.
  if (last > first && equalIgnoringCase(words[last - 1], "then")) --last;
  bool negate = false;
  if (first < last && equalIgnoringCase(words[first], "not")) {
    negate = true;
    ++first;
  }
  // An unset variable without quotes around it disappears in the expansion: "iff %k == a then"
  // keeps only "==" and "a", so it ends here. The false returned is final; a NOT does not turn it
  // round.
  if (last - first != 3) {
    warn("the preview cannot work out the condition " + quoted(trimmedRight(text)) + " and takes it as false");
    return false;
  }
  const std::string& left = words[first];
  const std::string op = lowerCased(words[first + 1]);
  const std::string& right = words[first + 2];
  auto numeric = [](const std::string& word) {
    return !word.empty() && ((word[0] >= '0' && word[0] <= '9') || word[0] == '-' || word[0] == '+' || word[0] == '.');
  };
  int order = 0;
  // Both sides must look like numbers, or they are compared as text. 10 is greater than 9 as a
  // number, but "10" in double quotes begins with a quote mark, is compared byte by byte and sorts
  // before "9".
  if (numeric(left) && numeric(right)) {
    const double a = leadingDecimal(std::string_view(left).substr(left[0] == '+'));
    const double b = leadingDecimal(std::string_view(right).substr(right[0] == '+'));
    order = a < b ? -1 : (a > b ? 1 : 0);
  } else {
    const std::string a = op == "eqc" ? left : lowerCased(left);
    const std::string b = op == "eqc" ? right : lowerCased(right);
    order = a.compare(b) < 0 ? -1 : (a.compare(b) > 0 ? 1 : 0);
  }
  bool result = false;
  if (op == "==" || op == "eq" || op == "eqc") {
    result = order == 0;
  } else if (op == "!=" || op == "ne") {
    result = order != 0;
  } else if (op == "lt") {
    result = order < 0;
  } else if (op == "le") {
    result = order <= 0;
  } else if (op == "gt") {
    result = order > 0;
  } else if (op == "ge") {
    result = order >= 0;
  } else {
    warn("the preview cannot work out the condition " + quoted(trimmedRight(text)) + " and takes it as false");
    return false;
  }
  return result != negate;
}

// A refusal shows up twice: the short message goes on the preview's screen with the batch name and
// line number, as the menu's user would meet it, and the longer explanation goes to the warnings.
void BatchInterpreter::refuse(std::string_view message, std::string warning) {
  screen_.writeTty(batchName_ + " [" + std::to_string(currentLine()) + "]  " + std::string(message) + "\r\n");
  warn(std::move(warning));
}

void BatchInterpreter::cls(std::string_view command) {
  const auto words = splitWords(command);
  if (words.size() == 1) {
    screen_.clear(kNormalAttribute);
    return;
  }
  const ColourParse colours = parseColourPair(words, 1);
  if (!colours.attribute) {
    refuse("Usage : " + std::string(kColorUsage),
           "4DOS refuses this cls and leaves the screen as it was: " + quoted(colours.badWord) + " is not a colour");
    return;
  }
  warnAboutMisreadColours(colours);
  screen_.clear(*colours.attribute);
  if (outcome_ != nullptr) outcome_->screenCleared = true;
}

void BatchInterpreter::drawbox(std::string_view command) {
  const auto words = splitWords(command);
  const std::string usage = "Usage : " + std::string(kDrawboxUsage);
  const std::string refused = "4DOS refuses this drawbox and draws no box: ";
  // Six words are the name, four corner values and the style; the colours after them are checked
  // by parseColourPair. All refusals come before the first cell is drawn, so a refused box leaves
  // no half-drawn frame.
  if (words.size() < 6) {
    refuse(usage, refused + "it needs four corner numbers and a style");
    return;
  }
  int corner[4];
  const char* names[4] = {"row", "column", "row", "column"};
  for (int i = 0; i < 4; ++i) {
    const auto value = wholeNumber(words[1 + i].text);
    if (!value) {
      refuse(usage, refused + quoted(words[1 + i].text) + " is not a number");
      return;
    }
    corner[i] = *value;
  }
  for (int i = 0; i < 4; ++i) {
    const bool row = i % 2 == 0;
    const int limit = row ? kScreenRows - 1 : kScreenColumns - 1;
    // 999 is allowed only as the top or the left. The third or fourth value is then a height or a
    // width, yet it still has to pass the same limit.
    const bool centred = i < 2 && corner[i] == kCentre;
    if (!centred && (corner[i] < 0 || corner[i] > limit)) {
      refuse(usage, refused + offScreen(names[i], corner[i], row ? "rows 0 to 24" : "columns 0 to 79"));
      return;
    }
  }
  const auto style = wholeNumber(words[5].text);
  if (!style) {
    refuse(usage, refused + quoted(words[5].text) + " is not a box style");
    return;
  }
  const ColourParse colours = parseColourPair(words, 6);
  if (!colours.attribute) {
    refuse(usage, refused + quoted(colours.badWord) + " is not a colour");
    return;
  }
  warnAboutMisreadColours(colours);
  std::optional<std::uint8_t> fill;
  bool shadow = false;
  for (std::size_t at = colours.next; at < words.size(); ++at) {
    if (matchesFirstThree(words[at].text, "fill")) {
      bool bright = false;
      if (at + 1 < words.size() && matchesFirstThree(words[at + 1].text, "bright")) {
        bright = true;
        ++at;
      }
      std::optional<int> colour;
      if (at + 1 < words.size()) colour = colourOfWord(words[at + 1].text);
      // A word that is no colour is not used up, so the loop looks at it next as a possible
      // keyword.
      if (colour) ++at;
      // An unknown fill colour gives a black fill.
      const int background = colour.value_or(0);
      // The background goes in bits 4 to 6 and its brightness in bit 7; the foreground stays 0.
      // Colour 9 gives 16 * 1 + 0x80 = 0x90, the same as colour 1 with the bright word before it.
      fill = static_cast<std::uint8_t>(16 * (background & 7) + ((bright || background > 7) ? 0x80 : 0));
    } else if (matchesFirstThree(words[at].text, "shadow")) {
      shadow = true;
    }
    // ZOOM only animates; other words are ignored.
  }

  int top = corner[0], left = corner[1], bottom = corner[2], right = corner[3];
  if (top == kCentre) {
    // A height of 10 gives top (24 - 10) / 2 = 7 and bottom 17; a width of 40 gives left 20 and
    // right 60. Because both values passed the limits above, the box stays on the screen: the
    // largest width, 79, runs from column 0 to 79.
    top = (24 - corner[2]) / 2;
    bottom = top + corner[2];
  }
  if (left == kCentre) {
    left = (80 - corner[3]) / 2;
    right = left + corner[3];
  }
  // The fill covers the frame's cells as well, so it has to come first; the frame then overwrites
  // them in its own colours.
  if (fill) {
    for (int row = top; row <= bottom; ++row) {
      for (int column = left; column <= right; ++column) screen_.put(row, column, ' ', *fill);
    }
  }
  const BoxCharacters box = boxCharactersOfStyle(*style);
  const std::uint8_t attribute = *colours.attribute;
  // Both loops leave out the corners, which are put in afterwards with characters of their own.
  for (int column = left + 1; column < right; ++column) {
    screen_.put(top, column, box.horizontal, attribute);
    screen_.put(bottom, column, box.horizontal, attribute);
  }
  for (int row = top + 1; row < bottom; ++row) {
    screen_.put(row, left, box.vertical, attribute);
    screen_.put(row, right, box.vertical, attribute);
  }
  screen_.put(top, left, box.topLeft, attribute);
  screen_.put(top, right, box.topRight, attribute);
  screen_.put(bottom, left, box.bottomLeft, attribute);
  screen_.put(bottom, right, box.bottomRight, attribute);
  if (shadow) {
    // Nothing is clipped: past column 79 the shadow runs on into the next row.
    for (int column = left + 2; column <= right; ++column) {
      screen_.setAttributeAt((bottom + 1) * kScreenColumns + column, kShadowAttribute);
    }
    // Two columns wide, and one row lower than the box at both ends. Only attributes change, so
    // the text beneath stays readable. With right at 79, row 5 gives offset 5 * 80 + 80 = 480,
    // which is column 0 of row 6.
    for (int row = top + 1; row <= bottom + 1; ++row) {
      screen_.setAttributeAt(row * kScreenColumns + right + 1, kShadowAttribute);
      screen_.setAttributeAt(row * kScreenColumns + right + 2, kShadowAttribute);
    }
  }
}

// Compares two readings of the same text. "100%% sure" gives "100% sure" both ways and passes;
// "50% off" is meant as it stands but shows as "50 off", so it is warned about. A variable used on
// purpose also differs from its own name and is reported as well.
void BatchInterpreter::warnAboutPercents(std::string_view rawText) {
  const std::string meant = withDoubledPercentsUndone(rawText);
  const std::string shown = expandPercents(rawText, variables_, batchName_);
  if (meant == shown) return;
  warn("the text " + shortened(trimmedRight(rawText)) + " has a percent sign: 4DOS shows " +
       shortened(trimmedRight(shown)) + " (write %% for one percent sign)");
}

void BatchInterpreter::warnAboutMisreadColours(const ColourParse& colours) {
  for (const auto& [word, name] : colours.misread) {
    warn("4DOS reads the colour " + quoted(word) + " as " + name + ": it looks only at the first three letters");
  }
}

void BatchInterpreter::scrput(std::string_view raw, std::string_view command) {
  const auto words = splitWords(command);
  const std::string usage = "Usage : " + std::string(kScrputUsage);
  const Position position = positionWords(words);
  if (!position.complete) {
    refuse(usage, "4DOS refuses this scrput: it needs a row, a column, colours and a text");
    return;
  }
  const ColourParse colours = parseColourPair(words, position.next);
  // Cut from the command by offset instead of being joined from the words, so that the blanks
  // between the words survive.
  const std::string text =
      colours.next < words.size() ? scrputText(command.substr(words[colours.next].begin)) : std::string();
  // What the author wrote, to tell a percent sign that did something.
  const auto rawWords = splitWords(raw);
  const Position rawPosition = positionWords(rawWords);
  const ColourParse rawColours = parseColourPair(rawWords, rawPosition.complete ? rawPosition.next : 0);
  const std::string_view rawText =
      rawColours.attribute && rawColours.next < rawWords.size() ? raw.substr(rawWords[rawColours.next].begin) : "";
  if (rawColours.attribute) warnAboutPercents(rawText);
  warnAboutMisreadColours(colours);

  const std::string what = "4DOS refuses this scrput and shows nothing of " + shortened(text) + ": ";
  if (!colours.attribute) {
    refuse(usage, what + quoted(colours.badWord) + " is not a colour");
    return;
  }
  // The length is that of the cleaned text, without back-quotes and escapes, so centring goes by
  // what is really shown.
  const Placement place = placeText(position, screen_.cursorRow(), screen_.cursorColumn(), text.size());
  if (!place.refusal.empty()) {
    refuse(usage, what + place.refusal);
    return;
  }
  int at = place.column;
  std::size_t lost = 0;
  for (const char byte : text) {
    // A tab fills up to the next multiple of 8: at column 10 it takes 8 - 2 = 6 cells and ends at
    // 16.
    const int width = byte == '\t' ? 8 - at % 8 : 1;
    for (int i = 0; i < width; ++i) {
      if (at < kScreenColumns) {
        screen_.put(place.row, at, byte == '\t' ? ' ' : static_cast<std::uint8_t>(byte), *colours.attribute);
      } else if (i == 0) {
        // Counted once for each byte, so a tab beyond the edge is one lost character and not up to
        // eight. Ten letters from column 75 show five and lose five.
        ++lost;
      }
      ++at;
    }
  }
  if (lost > 0) {
    warn("the text " + shortened(text) + " runs past column 79: 4DOS does not show its last " +
         std::to_string(lost) + (lost == 1 ? " character" : " characters"));
  }
}

void BatchInterpreter::screenCommand(std::string_view raw, std::string_view command) {
  const auto words = splitWords(command);
  const std::string usage = "Usage : " + std::string(kScreenUsage);
  const Position position = positionWords(words);
  if (!position.complete) {
    refuse(usage, "4DOS refuses this screen: it needs a row and a column");
    return;
  }
  // Only the one byte after the column is skipped; further blanks print.
  const std::string_view text =
      position.columnEnd + 1 < command.size() ? command.substr(position.columnEnd + 1) : std::string_view();
  const auto rawWords = splitWords(raw);
  const Position rawPosition = positionWords(rawWords);
  if (rawPosition.complete && rawPosition.columnEnd + 1 < raw.size()) {
    warnAboutPercents(raw.substr(rawPosition.columnEnd + 1));
  }
  const Placement place = placeText(position, screen_.cursorRow(), screen_.cursorColumn(), text.size());
  if (!place.refusal.empty()) {
    refuse(usage, "4DOS refuses this screen and leaves the cursor where it was: " + place.refusal);
    return;
  }
  // The cursor must be moved first, since writeTty starts from it. An empty text makes this a
  // plain cursor move, which later "+n" and "-n" coordinates count from.
  screen_.moveCursor(place.row, place.column);
  screen_.writeTty(text);
}

namespace {

// The parts of an INKEY command: its options, the prompt and the last word.
struct InkeyParts {
  // Without a /K option this stays empty, and press then takes any key.
  std::optional<std::vector<std::string>> accepted;
  bool echo = true;
  bool lineEnd = true;
  // This and last are views into the command given to inkeyParts, which has to outlive them.
  std::string_view prompt;
  std::string_view last;
};

InkeyParts inkeyParts(std::string_view command) {
  InkeyParts parts;
  const auto words = splitWords(command);
  std::size_t pos = words.empty() ? 0 : words[0].end;
  for (;;) {
    while (pos < command.size() && isBlank(command[pos])) ++pos;
    // A "/" that is the last byte has no option letter behind it and is left to the prompt.
    if (pos + 1 >= command.size() || command[pos] != '/') break;
    // Setting bit 0x20 lower-cases a letter, so /k and /K are the same. Letters other than K, W, P
    // and X are stepped over without effect, and the digits of /W are dropped, so no time limit is
    // kept.
    const char option = static_cast<char>(command[pos + 1] | 0x20);
    pos += 2;
    if (option == 'k') {
      // The byte after /K is taken as the opening quote, whatever it is.
      const std::size_t open = pos + 1;
      const std::size_t close = open < command.size() ? command.find('"', open) : std::string_view::npos;
      // If the closing quote is missing, substr stops at the end of the command and the mask takes
      // everything. Nothing is then left for the variable, and inkey refuses the command.
      const std::string_view mask = open < command.size() ? command.substr(open, close - open) : "";
      std::vector<std::string> accepted;
      for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == '[') {
          const std::size_t end = mask.find(']', i);
          // "YN[F1]" adds Y, N and the stored value of F1. A key name that storedValueOfKey does
          // not know adds nothing to the list.
          if (const auto value = storedValueOfKey(mask.substr(i + 1, end - i - 1))) accepted.push_back(*value);
          if (end == std::string_view::npos) break;
          i = end;
        } else {
          accepted.emplace_back(1, mask[i]);
        }
      }
      parts.accepted = std::move(accepted);
      pos = close == std::string_view::npos ? command.size() : close + 1;
    } else if (option == 'w') {
      while (pos < command.size() && command[pos] >= '0' && command[pos] <= '9') ++pos;
    } else if (option == 'p') {
      parts.echo = false;
    } else if (option == 'x') {
      parts.lineEnd = false;
    }
  }
  const std::string_view rest = trimmedRight(command.substr(std::min(pos, command.size())));
  // "Pick: %k" has its last blank at 5, so last is "%k" and the prompt "Pick: ", which the step
  // below shortens to "Pick:". With no blank at all, the whole rest is the variable.
  const std::size_t lastBlank = rest.find_last_of(" \t");
  parts.last = lastBlank == std::string_view::npos ? rest : rest.substr(lastBlank + 1);
  parts.prompt = lastBlank == std::string_view::npos ? std::string_view() : rest.substr(0, lastBlank + 1);
  // One blank just before the variable belongs to it.
  if (!parts.prompt.empty() && isBlank(parts.prompt.back())) parts.prompt.remove_suffix(1);
  return parts;
}

}  // namespace

BatchInterpreter::Step BatchInterpreter::inkey(std::string_view raw, std::string_view command) {
  const InkeyParts parts = inkeyParts(command);
  // The command has been expanded already, so "%%k" arrives as "%k" and passes. A single "%k" has
  // been replaced by the variable's value by now and normally fails here.
  if (parts.last.size() < 2 || parts.last[0] != '%') {
    refuse("Usage : " + std::string(kInkeyUsage),
           "4DOS refuses this inkey: its last word must be %%name (two percent signs in the batch program)");
    return Step::kNext;
  }
  if (!parts.prompt.empty()) {
    // Takes the prompt from the unexpanded command, since in the expanded one the percent signs in
    // question are already gone.
    warnAboutPercents(inkeyParts(raw).prompt);
    screen_.writeTty(parts.prompt);
  }
  KeyWait wait;
  wait.line = currentLine();
  wait.variable = std::string(parts.last.substr(1));
  wait.accepted = parts.accepted;
  wait.echo = parts.echo;
  wait.lineEnd = parts.lineEnd;
  waiting_ = std::move(wait);
  return Step::kWait;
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
  // The search starts at the first line, so jumps go backward as well as forward, and of two equal
  // labels the first wins.
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string_view line = trimmedLeft(lines_[i]);
    if (!line.starts_with(':')) continue;
    const auto labelWords = splitWords(line.substr(1));
    // The name must follow the colon directly: ": next" is no label, as its first word begins at
    // 1.
    if (!labelWords.empty() && labelWords[0].begin == 0 && equalIgnoringCase(labelWords[0].text, label)) {
      // A jump leaves every open IFF block behind, unless /I asks to keep them; a block kept open
      // would go on deciding whether the commands at the label run.
      if (!keepBlocks) ifBlocks_.clear();
      // Loads the label's own line, which holds no commands, so run goes on with the line after
      // it.
      loadLine(i);
      return Step::kJumped;
    }
  }
  // Tested after the search, so a label that is really called eof is found first.
  if (equalIgnoringCase(label, "eof")) return Step::kEnd;
  refuse("Label not found", "4DOS finds no label " + quoted(label) + " and ends the batch program");
  return Step::kEnd;
}

void BatchInterpreter::echo(std::string_view command) {
  const auto words = splitWords(command);
  if (words.size() == 2 && (equalIgnoringCase(words[1].text, "off") || equalIgnoringCase(words[1].text, "on"))) return;
  if (words.size() == 1) return;
  // There are at least two words here, so the offset lies inside the command. Only one byte after
  // the name is dropped: with two blanks before "hi", the text is shown with one of them.
  screen_.writeTty(std::string(command.substr(words[0].end + 1)) + "\r\n");
}

void BatchInterpreter::set(std::string_view command) {
  const auto words = splitWords(command);
  if (words.size() < 2) return;
  const std::string_view assignment = trimmedRight(command.substr(words[1].begin));
  // The first "=" divides, so "x=a=b" sets X to "a=b". Without any "=" nothing is set.
  const std::size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) return;
  // Blanks before the "=" are no part of the name, but those after it belong to the value: "a = b"
  // sets A to " b".
  const std::string name = upperCased(trimmedRight(assignment.substr(0, equals)));
  const std::string_view value = assignment.substr(equals + 1);
  // Removing the variable is how an empty value is kept, so an entry made here has at least one
  // byte.
  if (value.empty()) {
    variables_.erase(name);
  } else {
    variables_[name] = std::string(value);
  }
}

void BatchInterpreter::unset(std::string_view command) {
  const auto words = splitWords(command);
  // Takes any number of names; erasing one that is not set changes nothing.
  for (std::size_t i = 1; i < words.size(); ++i) variables_.erase(upperCased(words[i].text));
}

}  // namespace tolva::preview
