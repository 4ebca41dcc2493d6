#include "preview/menu/choice_model.h"

#include <algorithm>
#include <map>

#include "platform/ascii_text.h"
#include "preview/batch/batch_condition.h"
#include "preview/batch/batch_text.h"

namespace tolva::preview {
namespace {

// The most commands all the runs of one model may carry out together, and
// the most choices it reads: far beyond any menu, and still quick.
constexpr long kModelSteps = 50000;
constexpr std::size_t kMostChoices = 100;

using Ending = PressOutcome::Ending;

// Runs key presses on copies of the waiting run within one budget.
class PressRunner {
 public:
  explicit PressRunner(const KeyPressRun& waiting) : waiting_(waiting) {}

  std::optional<PressOutcome> press(std::string_view value, PressRules rules = {}) {
    if (budget_ <= 0) {
      exhausted_ = true;
      return std::nullopt;
    }
    KeyPressRun copy = waiting_;
    copy.setStepsLeft(std::min(copy.stepsLeft(), budget_));
    const long before = copy.stepsLeft();
    PressOutcome outcome = copy.press(value, std::move(rules));
    budget_ -= before - copy.stepsLeft();
    if (outcome.ending == Ending::kStopped && budget_ <= 0) exhausted_ = true;
    return outcome;
  }

  bool exhausted() const { return exhausted_; }

 private:
  const KeyPressRun& waiting_;
  long budget_ = kModelSteps;
  bool exhausted_ = false;
};

// What the branches of the chain run: every key test fails (what a key that
// no test takes does), or only the one at a place holds.
PressRules allTestsFail() {
  return {.keyTestHolds = [](const KeyTest&) { return false; }};
}
PressRules onlyTestAt(CommandPlace place) {
  return {.keyTestHolds = [place](const KeyTest& test) { return test.place == place; }};
}

// For each value, whether the test holds when the waiting INKEY's variable
// is that value and every other variable is as it is now.
std::vector<bool> keyTestHolds(const BatchMachine& waiting, const KeyTest& test,
                               const std::vector<std::string>& values) {
  std::vector<bool> holds(values.size(), false);
  if (!waiting.waiting()) return holds;
  Variables variables = waiting.variables();
  std::string& variable = variables[upperCased(waiting.waiting()->variable)];
  for (std::size_t i = 0; i < values.size(); ++i) {
    variable = values[i];
    const std::optional<Condition> parsed = parseCondition(expandPercents(test.raw, variables, waiting.batchName()));
    holds[i] = parsed && conditionHolds(*parsed).value_or(false);
  }
  return holds;
}

// Whether the waiting INKEY takes the key (its /K list, when it has one).
bool accepts(const BatchMachine& waiting, std::string_view storedValue) {
  return waiting.waiting() && waiting.waiting()->accepts(storedValue);
}

// The choice whose test the outcome's chosen test is, by its place.
std::optional<std::size_t> choiceTaken(const ChoiceModel& model, const PressOutcome& outcome) {
  if (!outcome.chosen) return std::nullopt;
  const CommandPlace& place = outcome.tests[*outcome.chosen].place;
  for (std::size_t i = 0; i < model.choices.size(); ++i) {
    if (model.choices[i].test.place == place) return i;
  }
  return std::nullopt;
}

// Why no key press gives a key, and the fix.
std::string fixOfKey(const KeyTest& test) {
  if (test.writtenKey.find('%') != std::string::npos && test.writtenKey != test.key) {
    return "4DOS reads \"" + test.writtenKey + "\" as \"" + test.key +
           "\", since a percent sign starts a variable's name: write %% for a percent sign";
  }
  return keyFix(test.key);
}

// The reading of one model, step by step; every run of a key shares the
// runner's budget, in the order of the steps.
class ChoiceReader {
 public:
  explicit ChoiceReader(const KeyPressRun& waiting)
      : waiting_(waiting.machine()), runner_(waiting), presses_(allKeyPresses()) {}

  ChoiceModel read() {
    if (!listChoices()) return std::move(model_);
    findPasses();
    pressThosePassing();
    explainTheUntaken();
    readOtherKeys();
    if (runner_.exhausted()) model_.complete = false;
    return std::move(model_);
  }

 private:
  // Every key test of the chain, read with all of them failing.
  bool listChoices() {
    const std::optional<PressOutcome> listing = runner_.press("", allTestsFail());
    if (!listing) return false;
    for (const KeyTest& test : listing->tests) {
      if (model_.choices.size() == kMostChoices) {
        model_.complete = false;
        break;
      }
      Choice choice;
      choice.test = test;
      model_.choices.push_back(std::move(choice));
    }
    return true;
  }

  // The key presses that pass each test on its own.
  void findPasses() {
    std::vector<std::string> values;
    for (const KeyPress& press : presses_) values.push_back(press.stored);
    passesAny_.assign(presses_.size(), false);
    for (const Choice& choice : model_.choices) {
      passes_.push_back(keyTestHolds(waiting_, choice.test, values));
      for (std::size_t p = 0; p < presses_.size(); ++p) passesAny_[p] = passesAny_[p] || passes_.back()[p];
    }
  }

  // Each of those presses, run as 4DOS runs it: the choice it takes.
  void pressThosePassing() {
    for (std::size_t p = 0; p < presses_.size(); ++p) {
      if (!passesAny_[p]) continue;
      const std::optional<PressOutcome> outcome = runner_.press(presses_[p].stored);
      if (!outcome || outcome->ending == Ending::kStopped) {
        allPressed_ = false;
        return;
      }
      const std::optional<std::size_t> choice =
          outcome->ending == Ending::kNotAccepted ? std::nullopt : choiceTaken(model_, *outcome);
      taken_[p] = choice;
      if (choice) addPress(model_.choices[*choice], presses_[p], *outcome);
    }
  }

  static void addPress(Choice& chosen, const KeyPress& press, PressOutcome outcome) {
    outcome.tests.clear();  // read already; a long chain would make every outcome large
    // The press that gives the key exactly comes first ("w, W").
    const bool exact = press.stored == chosen.test.key;
    chosen.presses.insert(exact ? chosen.presses.begin() : chosen.presses.end(), press);
    chosen.outcomes.insert(exact ? chosen.outcomes.begin() : chosen.outcomes.end(), std::move(outcome));
    chosen.outcome = chosen.outcomes.front();
  }

  // Why the others are never taken, and what their branches would run.
  void explainTheUntaken() {
    for (std::size_t i = 0; i < model_.choices.size(); ++i) {
      Choice& choice = model_.choices[i];
      if (!choice.presses.empty()) continue;
      if (!allPressed_) {
        choice.never = Choice::Never::kUnread;
        continue;
      }
      choice.never = whyNever(i, choice);
      if (choice.never == Choice::Never::kNoKeyGivesIt) choice.fix = fixOfKey(choice.test);
      if (const auto outcome = runner_.press(choice.test.key, onlyTestAt(choice.test.place))) {
        choice.outcome = *outcome;
      }
    }
  }

  // The first press that passes the choice's test, and what it takes instead.
  Choice::Never whyNever(std::size_t index, Choice& choice) const {
    for (std::size_t p = 0; p < presses_.size(); ++p) {
      if (!passes_[index][p]) continue;
      const auto found = taken_.find(p);
      if (found == taken_.end()) continue;
      if (!found->second) return Choice::Never::kNotAccepted;
      choice.takenBy = found->second;
      return Choice::Never::kTakenFirst;
    }
    return Choice::Never::kNoKeyGivesIt;
  }

  // Any other key: the first key press that passes no test, INKEY taking
  // it; and a key INKEY's /K list does not take.
  void readOtherKeys() {
    if (const std::optional<std::size_t> other = otherKey()) {
      model_.otherwise = runner_.press(presses_[*other].stored);
      model_.otherwiseExample = presses_[*other].name;
    }
    for (const KeyPress& press : presses_) {
      if (accepts(waiting_, press.stored)) continue;
      model_.refused = runner_.press(press.stored);
      model_.refusedExample = press.name;
      break;
    }
  }

  // A double quote is the last choice: in a test such as "%k" == "a" it
  // ends the quotes, and the preview cannot read the test then.
  std::optional<std::size_t> otherKey() const {
    for (const bool quoteToo : {false, true}) {
      for (std::size_t p = 0; p < presses_.size(); ++p) {
        const bool quote = presses_[p].stored.find('"') != std::string::npos;
        if (quote == quoteToo && !passesAny_[p] && accepts(waiting_, presses_[p].stored)) return p;
      }
    }
    return std::nullopt;
  }

  const BatchMachine& waiting_;
  PressRunner runner_;
  const std::vector<KeyPress>& presses_;
  ChoiceModel model_;
  std::vector<std::vector<bool>> passes_;  // of each choice, of each press
  std::vector<bool> passesAny_;           // of each press
  std::map<std::size_t, std::optional<std::size_t>> taken_;  // press: the choice it takes
  bool allPressed_ = true;
};

}  // namespace

ChoiceModel readChoices(const KeyPressRun& waiting) { return ChoiceReader(waiting).read(); }

std::string commandsText(const std::vector<RunCommand>& commands) {
  std::string shown;
  bool piped = false;  // the last command shown pipes into the next
  for (const RunCommand& command : commands) {
    if (command.name == "beep" || command.name == "goto") continue;
    if (!shown.empty()) shown += piped ? " | " : " ^ ";
    shown += command.text;
    piped = command.pipesInto;
  }
  return shown;
}

std::string runsText(const PressOutcome& outcome, std::size_t count, std::vector<std::string> asides) {
  const std::size_t pauses = static_cast<std::size_t>(
      std::count_if(outcome.pausesPassed.begin(), outcome.pausesPassed.end(), [&](std::size_t at) { return at < count; }));
  if (pauses > 0) asides.push_back(pauses == 1 ? "4DOS waits for any key at the pause" : "4DOS waits for any key at each pause");
  const std::vector<RunCommand> run(outcome.commands.begin(),
                                    outcome.commands.begin() + static_cast<std::ptrdiff_t>(std::min(count, outcome.commands.size())));
  std::string text = "4DOS runs: " + commandsText(run);
  for (std::size_t i = 0; i < asides.size(); ++i) text += (i == 0 ? " (" : "; ") + asides[i];
  return asides.empty() ? text : text + ")";
}

std::string describeOutcome(const PressOutcome& outcome) { return describeOutcomeWithAsides(outcome, {}); }

std::string describeOutcomeWithAsides(const PressOutcome& outcome, std::vector<std::string> asides) {
  if (outcome.ending == Ending::kNotAccepted) return "INKEY does not accept it: 4DOS beeps and waits for another key";
  if (outcome.ending == Ending::kStopped) return "the preview stopped it after too many commands";
  const bool shown = !commandsText(outcome.commands).empty();
  const std::string runs = runsText(outcome, outcome.commands.size(), std::move(asides));
  if (outcome.ending == Ending::kEnds && outcome.missingLabel) {
    const std::string ends = "finds no label " + quoted(*outcome.missingLabel) + " and the batch program ends";
    return shown ? runs + ", then " + ends : "4DOS " + ends;
  }
  if (outcome.exits4Dos) return runs + ", then " + std::string(kExitsText);
  const bool again = outcome.ending == Ending::kWaitsAgain;
  const std::string redraw = outcome.atPause   ? "waits for any key at the pause"
                             : outcome.redrawn ? "draws the menu again"
                                               : "waits for another key";
  if (shown) return runs + (again ? ", then " + redraw : "");
  const std::string beeps = outcome.beeps > 0 ? "beeps and " : "";
  if (again) return "4DOS " + beeps + redraw;
  if (outcome.beeps > 0) return "4DOS beeps and the batch program ends";
  return "the batch program ends without running a command";
}

std::string outputNotShownText(const std::vector<std::string>& commands) {
  std::string list;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    list += (i == 0 ? "" : i + 1 == commands.size() ? " and " : ", ") + commands[i];
  }
  return "the preview does not show the output of " + list;
}

const Choice* choiceOfPress(const ChoiceModel& model, std::string_view storedValue) {
  for (const Choice& choice : model.choices) {
    for (const KeyPress& press : choice.presses) {
      if (press.stored == storedValue) return &choice;
    }
  }
  return nullptr;
}

}  // namespace tolva::preview
