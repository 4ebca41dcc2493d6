// What 4DOS makes of < > | and ` in a command that shows a text (SCRPUT,
// SCREEN, ECHO, an INKEY prompt) before the command runs: outside double
// quotes and back-quotes, "<name" reads the command's input from a file,
// ">name" and ">>name" send its output to one (creating it), and "|" pipes
// it into the command after it; an odd back-quote leaves a quote open.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolva::preview {

struct Redirection {
  enum class Kind { kInput, kOutput, kAppend };
  Kind kind = Kind::kInput;
  std::string file;     // as written
  std::string written;  // the redirection as it stands in the command: "<beta", "> b"
};

struct ShownCommand {
  std::string command;  // without its redirections and without what a pipe leads to
  std::string beforePipe;  // the command as written up to a "|", its redirections kept
  std::vector<Redirection> redirections;  // in order
  std::optional<std::string> piped;       // the command after "|"
  bool openBackQuote = false;             // an odd number of back-quotes
};

ShownCommand splitShownCommand(std::string_view command);

}  // namespace tolva::preview
