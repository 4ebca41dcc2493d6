// The key table: the choices of the waiting INKEY as rows to show, in text
// and on the HTML page, and the warnings about keys that can never be
// chosen. All of them are views of one ChoiceModel.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "preview/batch/warning.h"
#include "preview/menu/choice_model.h"

namespace tolva::preview {

struct KeyRow {
  int line = 0;           // of the test; 0 for the row of the other keys
  std::string key;        // as the test compares it, quoted
  std::string pressedAs;  // the names of the key presses, or why none takes it
  std::string runs;       // what the key runs
};

// The line numbers rows and warnings show for a batch line: the line
// itself, or for a description the line its author edits.
using LineNamer = std::function<int(int)>;

// What a row says a key runs; describeOutcome, or with the drives the
// route (choice_route.h).
using OutcomeText = std::function<std::string(const PressOutcome&)>;

std::vector<KeyRow> keyRows(const ChoiceModel& model, const LineNamer& lineOf,
                            const OutcomeText& describe = describeOutcome);

// The rows as lines of text, "line N  KEY  PRESSED AS  RUNS", with a heading.
std::string keyTableText(const std::vector<KeyRow>& rows);

// A warning at the test of each choice that can never be chosen, and one
// at the INKEY when the model is not complete.
void warnAboutKeys(const ChoiceModel& model, int inkeyLine, const LineNamer& lineOf, std::vector<Warning>& warnings);

}  // namespace tolva::preview
