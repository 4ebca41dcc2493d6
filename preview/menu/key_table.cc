#include "preview/menu/key_table.h"

#include <algorithm>

#include "platform/ascii_text.h"

namespace tolva::preview {
namespace {

std::string quotedKey(const KeyTest& test) {
  // Only a test for a choice's key is put in quotes. Other tests appear as the menu writes them,
  // so the two can be told apart in the table.
  if (test.isChoice()) return "\"" + test.key + "\"";
  return test.written;
}

// Why a choice is never taken, in the words of the table.
std::string neverText(const ChoiceModel& model, const Choice& choice, const LineNamer& lineOf) {
  switch (choice.never) {
    case Choice::Never::kNo: return {};
    case Choice::Never::kNoKeyGivesIt: return "never: no key press gives it";
    case Choice::Never::kTakenFirst: {
      // takenBy must be set whenever the reason is kTakenFirst, and must be an index into this
      // same model.
      const Choice& first = model.choices[*choice.takenBy];
      return "never: " + quotedKey(first.test) + " of line " + std::to_string(lineOf(first.test.place.line)) +
             " takes it first";
    }
    case Choice::Never::kNotAccepted: return "never: INKEY's /K list does not take it";
    case Choice::Never::kUnread: return "not read: the preview stopped first";
  }
  return {};
}

}  // namespace

std::vector<KeyRow> keyRows(const ChoiceModel& model, const LineNamer& lineOf, const OutcomeText& describe) {
  std::vector<KeyRow> rows;
  for (const Choice& choice : model.choices) {
    const int line = lineOf(choice.test.place.line);
    std::string key = quotedKey(choice.test);
    // A key that %-expansion changes is shown as written too ("" written "%").
    if (choice.test.isChoice() && choice.test.writtenKey != choice.test.key) {
      key += " (written \"" + choice.test.writtenKey + "\")";
    }
    // A choice that no press reaches still gets one row, with the reason in the place of the key
    // presses and what it would run. For an unread choice there is no such claim to make.
    if (choice.presses.empty()) {
      const std::string runs = choice.never == Choice::Never::kUnread
                                   ? "(too many choices or commands for the preview to press every key)"
                                   : "if it were chosen, " + describe(choice.outcome);
      rows.push_back(KeyRow{line, key, neverText(model, choice, lineOf), runs});
      continue;
    }
    // One row for each thing the choice's presses run: a command that shows
    // the key ("echo %k") runs differently for "w" and "W".
    const std::size_t first = rows.size();
    for (std::size_t i = 0; i < choice.presses.size(); ++i) {
      // presses and outcomes run in parallel: outcome i is what press i leads to, so there must be
      // an outcome for each press.
      const std::string runs = describe(choice.outcomes[i]);
      auto same = std::find_if(rows.begin() + static_cast<std::ptrdiff_t>(first), rows.end(),
                               [&](const KeyRow& row) { return row.runs == runs; });
      if (same == rows.end()) {
        rows.push_back(KeyRow{line, key, choice.presses[i].name, runs});
      } else {
        // Presses "w" and "W" that both run the same thing end as one row, pressed as "w, W".
        same->pressedAs += ", " + choice.presses[i].name;
      }
    }
  }
  // When some keys are refused, "any other key" would claim too much, so the text is narrowed to
  // the keys the /K list takes.
  const std::string other = model.refused ? "any other key the /K list takes, such as " : "any other key, such as ";
  if (model.otherwise) {
    rows.push_back(KeyRow{0, "other keys", other + model.otherwiseExample, describe(*model.otherwise)});
  }
  if (model.refused) {
    rows.push_back(KeyRow{0, "not in /K", "any key INKEY's /K list does not take, such as " + model.refusedExample,
                          describe(*model.refused)});
  }
  return rows;
}

std::string keyTableText(const std::vector<KeyRow>& rows) {
  // The starting widths are the lengths of the headings "Key" and "Pressed as", so the heading
  // line fits even when there are no rows.
  std::size_t keyWidth = 3, pressWidth = 10;
  for (const KeyRow& row : rows) {
    keyWidth = std::max(keyWidth, row.key.size());
    pressWidth = std::max(pressWidth, row.pressedAs.size());
  }
  auto padded = [](std::string text, std::size_t width) {
    // The larger of the two sizes is taken because resize to a smaller width would cut the text
    // off.
    text.resize(std::max(text.size(), width), ' ');
    return text;
  };
  std::string text = "line  " + padded("Key", keyWidth) + "  " + padded("Pressed as", pressWidth) + "  Runs\n";
  for (const KeyRow& row : rows) {
    const std::string line = row.line == 0 ? std::string() : std::to_string(row.line);
    // The 4 is the width of the heading "line". A longer number is printed in full and moves the
    // rest of its row to the right. Runs comes last and needs no padding.
    text += padded(line, 4) + "  " + padded(row.key, keyWidth) + "  " + padded(row.pressedAs, pressWidth) + "  " +
            row.runs + "\n";
  }
  return text;
}

void warnAboutKeys(const ChoiceModel& model, int inkeyLine, const LineNamer& lineOf, std::vector<Warning>& warnings) {
  const std::string never = "so this choice can never be chosen";
  for (const Choice& choice : model.choices) {
    const int line = choice.test.place.line;
    const std::string key = quotedKey(choice.test);
    // In a program, the column of the key in its test; in a description, its key line.
    const WarningAbout about{WarningAbout::Kind::kWord, key};
    switch (choice.never) {
      case Choice::Never::kNo:
      // An unread choice might well be reachable, so nothing is said against its key here.
      case Choice::Never::kUnread: break;
      case Choice::Never::kNoKeyGivesIt:
        addWarning(warnings, line, WarningCode::kNoSuchKey, "no key press gives " + key + ", " + never + ": " + choice.fix,
                   about);
        break;
      case Choice::Never::kTakenFirst: {
        const Choice& first = model.choices[*choice.takenBy];
        const std::string firstKey = quotedKey(first.test);
        // lineOf is applied to the number that appears in the text. The line handed to addWarning
        // is the test's own, not passed through lineOf.
        const std::string of = " of line " + std::to_string(lineOf(first.test.place.line));
        // "w" after "w" is told as the same key, and "W" after "w" as differing only in case. When
        // either test is not for a plain key, or the keys differ in more than case, the general
        // wording below is used.
        if (choice.test.isChoice() && first.test.isChoice() && equalIgnoringCase(first.test.key, choice.test.key)) {
          const std::string how = first.test.key == choice.test.key ? " is the same as" : " differs only in case from";
          addWarning(warnings, line, WarningCode::kKeyTakenFirst,
                     "the key " + key + how + " the key " + firstKey + of +
                         ": 4DOS compares keys without regard to case, " + never,
                     about);
        } else {
          addWarning(warnings, line, WarningCode::kKeyTakenFirst,
                     "every key press that passes " + key + " is taken first by " + firstKey + of + ", " + never, about);
        }
        break;
      }
      case Choice::Never::kNotAccepted:
        addWarning(warnings, line, WarningCode::kKeyNotInList,
                   "INKEY's /K list takes no key press that gives " + key + ", " + never, about);
        break;
    }
  }
  // Given once, at the INKEY line, because it concerns the list of choices as a whole and not one
  // key.
  if (!model.complete) {
    addWarning(warnings, inkeyLine, WarningCode::kChoicesUnread,
               "the preview reads only the first choices of this INKEY (too many tests or commands): the key table "
               "lists no more than those");
  }
}

}  // namespace tolva::preview
