// The header comes from the screen (readShownMenu), the choices from the
// choice model; each shown text below the title goes with the choice of the
// same rank. What a description has no room for (a second colour, a label
// other than the menu's, a key tested twice) is warned of where the program
// has it, or for the program as a whole.
#include "preview/recovery/description_draft.h"

#include <algorithm>
#include <set>

#include "description/description_reader.h"
#include "description/menu_description.h"
#include "generator/batch_template.h"
#include "preview/batch/colour_words.h"
#include "preview/recovery/shown_menu.h"

namespace tolva::preview {
namespace {

constexpr std::string_view kBackToTheMenu = "goto menulabel";

struct DraftChoice {
  std::string text, command, key;
};

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string colours(std::uint8_t attribute) {
  return foregroundWords(attribute) + std::string(kColourJoin) + backgroundWords(attribute);
}

class DraftWriter {
 public:
  explicit DraftWriter(const MenuPreview& menu) : menu_(menu), shown_(readShownMenu(menu.screen)) {}

  DescriptionDraft draft() {
    readChoices();
    if (choices_.empty()) {
      draft_.refusal = "its key wait is followed by no key test a description can hold, so there is no choice to draft";
      return std::move(draft_);
    }
    splitTitleAndTexts();
    readColours();
    std::string description;
    for (const std::string& line : header_) description += line + std::string(kBatchLineEnd);
    for (const DraftChoice& choice : choices_) {
      for (const std::string* line : {&choice.text, &choice.command, &choice.key}) {
        description += *line + std::string(kBatchLineEnd);
      }
    }
    draft_.description = std::move(description);
    return std::move(draft_);
  }

 private:
  void warn(int line, std::string text) {
    addWarning(draft_.warnings, Warning{line, std::move(text), {}, 0, Severity::kWarning, WarningCode::kNotCarriedOver});
  }

  // Each key the chain tests, with what it runs; the keys a description
  // cannot hold are left out.
  void readChoices() {
    std::set<std::string> keys;
    for (const Choice& choice : menu_.choices.choices) {
      if (!choice.test.isChoice()) continue;
      const int line = choice.test.place.line;
      const std::string& key = choice.test.key;
      if (choice.never == Choice::Never::kTakenFirst || choice.never == Choice::Never::kNoKeyGivesIt) {
        warn(line, "no key press takes this test (" +
                       std::string(choice.never == Choice::Never::kTakenFirst ? "a test before it takes them"
                                                                               : "no key gives " + quoted(key)) +
                       "): it is left out");
        continue;
      }
      if (!keyHeld(key, line, keys)) continue;
      if (choices_.size() == static_cast<std::size_t>(kMaxEntries)) {
        warn(line, "a description has at most 19 choices: this one and those after it are left out");
        break;
      }
      keys.insert(key);
      choices_.push_back({{}, commandOf(choice, line), key});
    }
  }

  bool keyHeld(const std::string& key, int line, const std::set<std::string>& keys) {
    if (key.empty()) {
      warn(line, "this test compares the key with nothing, which a description cannot hold: it is left out");
    } else if (key.size() > kKeyWidth) {
      warn(line, "the key " + quoted(key) + " has " + std::to_string(key.size()) +
                     " characters, and a description's key at most 4: this choice is left out");
    } else if (key.front() == ' ' || key.back() == ' ') {
      warn(line, "the key " + quoted(key) + " has a blank at an end, which a description trims: this choice is left out");
    } else if (keys.contains(key)) {
      warn(line, "the key " + quoted(key) + " is tested before: a description takes each key once; this test is left out");
    } else {
      return true;
    }
    return false;
  }

  // What the choice runs, as one command line; a GOTO back to the menu
  // becomes one to tolva's label.
  std::string commandOf(const Choice& choice, int line) {
    const PressOutcome& outcome = choice.outcome;
    const bool backToTheMenu = outcome.ending == PressOutcome::Ending::kWaitsAgain;
    std::string text;
    for (std::size_t i = 0; i < outcome.commands.size(); ++i) {
      const RunCommand& command = outcome.commands[i];
      std::string piece = command.text;
      if (command.name == "goto" && i + 1 == outcome.commands.size()) {
        if (!backToTheMenu && outcome.ending != PressOutcome::Ending::kEnds) {
          warn(line, quoted(command.text) + " goes on where a description's command cannot follow it");
        }
        if (!backToTheMenu) continue;
        piece = kBackToTheMenu;
      }
      if (!text.empty()) text += outcome.commands[i - 1].pipesInto ? " | " : " ^ ";
      text += piece;
    }
    if (backToTheMenu && !text.ends_with(kBackToTheMenu)) text += std::string(text.empty() ? "" : " ^ ") + std::string(kBackToTheMenu);
    if (outcome.ending == PressOutcome::Ending::kStopped) {
      warn(line, "what this key runs was not read to its end (too many commands): the command holds what was");
    }
    return text;
  }

  // The title above the rule (or first, when there is a row for it), the
  // shown texts below, each with the choice of its rank.
  void splitTitleAndTexts() {
    const std::vector<ShownRow>& rows = shown_.rows;
    std::size_t first = 0;
    if (shown_.rule) {
      if (*shown_.rule > 0) title_ = &rows[*shown_.rule - 1];
      for (std::size_t i = 0; i + 1 < *shown_.rule; ++i) warn(0, "the text " + quoted(rows[i].text) + " above the title is left out");
      first = *shown_.rule + 1;
    } else if (rows.size() > choices_.size()) {
      title_ = &rows[0];
      first = 1;
    } else {
      warn(0, "no row of text above the choices to take for the title: the title is left empty");
    }
    for (std::size_t i = 0; first + i < rows.size(); ++i) {
      if (i < choices_.size()) {
        texts_.push_back(&rows[first + i]);
        choices_[i].text = rows[first + i].text;
      } else {
        warn(0, "the text " + quoted(rows[first + i].text) + " has no choice of its rank: it is left out");
      }
    }
    for (std::size_t i = texts_.size(); i < choices_.size(); ++i) {
      warn(0, "no shown text for the choice of the key " + quoted(choices_[i].key) + ": its text is left empty");
    }
  }

  // The six colour lines and the border style; a description has one
  // colour for the title and every shown text, and fills the box with
  // their background.
  void readColours() {
    // The shown texts are most of what the colours are for.
    const std::uint8_t texts = !texts_.empty() ? texts_[0]->attribute : title_ ? title_->attribute : kNormalAttribute;
    checkOneColour(texts);
    std::uint8_t screen = kNormalAttribute;
    if (shown_.around) {
      screen = *shown_.around;
    } else {
      warn(0, "no blank cell around the menu tells the screen's colours: white on black is taken");
    }
    const std::uint8_t box = shown_.box ? shown_.box->attribute : texts;
    if (!shown_.box) warn(0, "no box is drawn around the menu: the border style is 1, in the texts' colours");
    if (shown_.fill && (*shown_.fill & 0xF0) != (texts & 0xF0)) {
      warn(0, "the box is filled with " + backgroundWords(*shown_.fill) +
                  ", and a description fills it with the texts' background, " + backgroundWords(texts));
    }
    header_ = {foregroundWords(screen), backgroundWords(screen), foregroundWords(texts), backgroundWords(texts),
               foregroundWords(box),    backgroundWords(box),    std::to_string(shown_.box ? shown_.box->style : 1),
               title_ ? title_->text : std::string()};
  }

  void checkOneColour(std::uint8_t texts) {
    std::vector<const ShownRow*> rows = texts_;
    if (title_) rows.push_back(title_);
    for (const ShownRow* row : rows) {
      if (row->oneColour && row->attribute == texts) continue;
      warn(0, "the text " + quoted(row->text) + " is not all in " + colours(texts) +
                  ", and a description shows the title and every text in one pair of colours");
    }
  }

  const MenuPreview& menu_;
  const ShownMenu shown_;
  std::vector<DraftChoice> choices_;
  const ShownRow* title_ = nullptr;
  std::vector<const ShownRow*> texts_;
  std::vector<std::string> header_;
  DescriptionDraft draft_;
};

}  // namespace

DescriptionDraft draftDescription(const MenuPreview& menu) {
  if (!menu.waits) {
    DescriptionDraft none;
    none.refusal = "it reaches no key wait (INKEY), so there is no menu to draft";
    return none;
  }
  return DraftWriter(menu).draft();
}

}  // namespace tolva::preview
