#include "preview/menu/choice_model.h"

#include <algorithm>
#include <map>

#include "preview/batch/batch_text.h"

namespace tolva::preview {
namespace {

// The most commands all the runs of one model may carry out together, and
// the most choices it reads: far beyond any menu, and still quick.
constexpr long kModelSteps = 50000;
constexpr std::size_t kMostChoices = 100;

using Ending = PressOutcome::Ending;

// Runs key presses on copies of the waiting interpreter within one budget.
class PressRunner {
 public:
  explicit PressRunner(const BatchInterpreter& waiting) : waiting_(waiting) {}

  std::optional<PressOutcome> press(std::string_view value, KeyTestRule rule = {}) {
    if (budget_ <= 0) {
      exhausted_ = true;
      return std::nullopt;
    }
    BatchInterpreter copy = waiting_.branch();
    copy.limitSteps(budget_);
    const long before = copy.stepsLeft();
    PressOutcome outcome = copy.press(value, rule);
    budget_ -= before - copy.stepsLeft();
    if (outcome.ending == Ending::kStopped && budget_ <= 0) exhausted_ = true;
    return outcome;
  }

  bool exhausted() const { return exhausted_; }

 private:
  const BatchInterpreter& waiting_;
  long budget_ = kModelSteps;
  bool exhausted_ = false;
};

// The choice whose test the outcome's chosen test is, by its place.
std::optional<std::size_t> choiceTaken(const ChoiceModel& model, const PressOutcome& outcome) {
  if (!outcome.chosen) return std::nullopt;
  const TestPlace& place = outcome.tests[*outcome.chosen].place;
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

}  // namespace

ChoiceModel readChoices(const BatchInterpreter& waiting) {
  ChoiceModel model;
  PressRunner runner(waiting);
  // Every key test of the chain, read with all of them failing.
  const std::optional<PressOutcome> listing = runner.press("", {KeyTestRule::Kind::kAllFalse, {}});
  if (!listing) return model;
  for (const KeyTest& test : listing->tests) {
    if (model.choices.size() == kMostChoices) {
      model.complete = false;
      break;
    }
    Choice choice;
    choice.test = test;
    model.choices.push_back(std::move(choice));
  }

  // The key presses that pass each test on its own.
  const std::vector<KeyPress>& presses = allKeyPresses();
  std::vector<std::string> values;
  for (const KeyPress& press : presses) values.push_back(press.stored);
  std::vector<std::vector<bool>> passes;
  std::vector<bool> passesAny(presses.size(), false);
  for (const Choice& choice : model.choices) {
    passes.push_back(waiting.keyTestHolds(choice.test, values));
    for (std::size_t p = 0; p < presses.size(); ++p) passesAny[p] = passesAny[p] || passes.back()[p];
  }

  // Each of those presses, run as 4DOS runs it: the choice it takes.
  std::map<std::size_t, std::optional<std::size_t>> taken;  // press: the choice it takes
  bool allPressed = true;
  for (std::size_t p = 0; p < presses.size(); ++p) {
    if (!passesAny[p]) continue;
    const std::optional<PressOutcome> outcome = runner.press(presses[p].stored);
    if (!outcome || outcome->ending == Ending::kStopped) {
      allPressed = false;
      break;
    }
    const std::optional<std::size_t> choice =
        outcome->ending == Ending::kNotAccepted ? std::nullopt : choiceTaken(model, *outcome);
    taken[p] = choice;
    if (!choice) continue;
    Choice& chosen = model.choices[*choice];
    PressOutcome kept = *outcome;
    kept.tests.clear();  // read already; a long chain would make every outcome large
    // The press that gives the key exactly comes first ("w, W").
    const bool exact = presses[p].stored == chosen.test.key;
    chosen.presses.insert(exact ? chosen.presses.begin() : chosen.presses.end(), presses[p]);
    chosen.outcomes.insert(exact ? chosen.outcomes.begin() : chosen.outcomes.end(), std::move(kept));
    chosen.outcome = chosen.outcomes.front();
  }

  // Why the others are never taken, and what their branches would run.
  for (std::size_t i = 0; i < model.choices.size(); ++i) {
    Choice& choice = model.choices[i];
    if (!choice.presses.empty()) continue;
    if (!allPressed) {
      choice.never = Choice::Never::kUnread;
      continue;
    }
    choice.never = Choice::Never::kNoKeyGivesIt;
    for (std::size_t p = 0; p < presses.size() && choice.never == Choice::Never::kNoKeyGivesIt; ++p) {
      if (!passes[i][p]) continue;
      const auto found = taken.find(p);
      if (found == taken.end()) continue;
      if (found->second) {
        choice.never = Choice::Never::kTakenFirst;
        choice.takenBy = found->second;
      } else {
        choice.never = Choice::Never::kNotAccepted;
      }
    }
    if (choice.never == Choice::Never::kNoKeyGivesIt) choice.fix = fixOfKey(choice.test);
    if (const auto outcome = runner.press(choice.test.key, {KeyTestRule::Kind::kOnlyOne, choice.test.place})) {
      choice.outcome = *outcome;
    }
  }

  // Any other key: the first key press that passes no test, INKEY taking it.
  // A double quote is the last choice: in a test such as "%k" == "a" it
  // ends the quotes, and the preview cannot read the test then.
  std::optional<std::size_t> other;
  for (const bool quoteToo : {false, true}) {
    for (std::size_t p = 0; p < presses.size() && !other; ++p) {
      const bool quote = presses[p].stored.find('"') != std::string::npos;
      if (quote == quoteToo && !passesAny[p] && waiting.accepts(presses[p].stored)) other = p;
    }
  }
  if (other) {
    model.otherwise = runner.press(presses[*other].stored);
    model.otherwiseExample = presses[*other].name;
  }
  for (const KeyPress& press : presses) {
    if (waiting.accepts(press.stored)) continue;
    model.refused = runner.press(press.stored);
    model.refusedExample = press.name;
    break;
  }
  if (runner.exhausted()) model.complete = false;
  return model;
}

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

std::string describeOutcome(const PressOutcome& outcome) {
  if (outcome.ending == Ending::kNotAccepted) return "INKEY does not accept it: 4DOS beeps and waits for another key";
  if (outcome.ending == Ending::kStopped) return "the preview stopped it after too many commands";
  const std::string shown = commandsText(outcome.commands);
  if (outcome.ending == Ending::kEnds && outcome.missingLabel) {
    const std::string ends = "finds no label " + quoted(*outcome.missingLabel) + " and the batch program ends";
    return shown.empty() ? "4DOS " + ends : "4DOS runs: " + shown + ", then " + ends;
  }
  const bool again = outcome.ending == Ending::kWaitsAgain;
  const std::string redraw = outcome.redrawn ? "draws the menu again" : "waits for another key";
  if (!shown.empty()) return "4DOS runs: " + shown + (again ? ", then " + redraw : "");
  const std::string beeps = outcome.beeps > 0 ? "beeps and " : "";
  if (again) return "4DOS " + beeps + redraw;
  if (outcome.beeps > 0) return "4DOS beeps and the batch program ends";
  return "the batch program ends without running a command";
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
