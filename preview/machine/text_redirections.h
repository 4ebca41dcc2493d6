// What 4DOS makes of < > | and ^ in a text that a command shows, before the
// command runs: redirections to files and devices, a pipe into the command
// after "|", a back-quote left open, and the rest of a menu's text after a
// "^" run as a command of its own; and the warnings that tell the author.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preview/commands/command_table.h"
#include "preview/commands/machine.h"

namespace tolva::preview {

struct TextRedirections {
  std::vector<Warning> warnings;      // text and kind, in order
  std::optional<Refusal> refusal;     // 4DOS runs nothing of the command; after the warnings
  std::string command;                // without its redirections and what a pipe leads to
  std::string raw;                    // the same as written
  std::optional<std::string> piped;   // "|": the command it pipes into, to run next
  bool outputRedirected = false;      // its TTY output goes to a file, a device or the pipe
  // What runs next, after a "|" or a "^" in a menu's text, is the rest of
  // that text: 4DOS says so when it knows no such command.
  bool restOfTextNext = false;
};

struct ShownCommandText {
  Shown shown = Shown::kNoText;
  std::string_view raw;      // as written
  std::string_view command;  // after %-expansion
  // The command after it on its line, after a "^", if any.
  std::optional<std::string_view> next;
  std::string_view batchPath;  // as 4DOS shows it: where a named file is
  // The program is one tolva wrote: a "^" in a shown text is never meant.
  bool writtenFromDescription = false;
};

TextRedirections takeRedirections(const ShownCommandText& text);

}  // namespace tolva::preview
