// The keys a menu answers to, read from the batch program: after the INKEY
// that waits, each IFF / ELSEIFF that compares its variable with a text, and
// the commands of that branch; the ELSE branch is what any other key does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "preview/warning.h"

namespace tolva::preview {

struct KeyChoice {
  int line = 0;            // the line of the test
  std::string key;         // as compared, after %-expansion
  std::string commands;    // the branch's commands, joined with " ^ "
};

struct KeyTable {
  std::vector<KeyChoice> choices;
  bool hasOtherwise = false;
  std::string otherwise;  // the ELSE branch's commands
};

// inkeyLine is the line of the waiting INKEY (from 1), variable its variable.
KeyTable readKeyTable(const std::vector<std::string>& lines, int inkeyLine, std::string_view variable);

// Keys that no key press gives, and keys that an earlier test of the same
// chain already takes (compared as "==" compares, without regard to case).
void warnAboutKeys(const KeyTable& table, std::vector<Warning>& warnings);

}  // namespace tolva::preview
