// The 4DOS machine as a command sees it: the screen it draws on, the batch
// variables, its output and warnings, and the few ways a command changes
// where the run goes. Each command is a unit of this folder that reads its
// words and then acts on this; the machine that runs the lines
// (machine/batch_machine.h) hands each command to its unit through the
// table in command_table.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/ascii_text.h"
#include "preview/batch/dos_drives.h"
#include "preview/batch/dos_session.h"
#include "preview/batch/percent_expansion.h"
#include "preview/batch/warning.h"
#include "preview/screen/screen.h"

namespace tolva::preview {

// A command as its unit is given it: as written and after %-expansion, both
// without the redirections 4DOS takes out of a text it shows.
struct CommandCall {
  std::string_view raw;      // as written: "scrput 1 1 white on red %title"
  std::string_view command;  // after %-expansion
};

// Where the run goes after a command.
enum class Step {
  kNext,    // on to the next command
  kJumped,  // to a label
  kWait,    // an INKEY waits for a key
  kEnd      // the batch program ends
};

// A command 4DOS refuses: its message, printed at the cursor after
// "c:\menu.btm [3]  ", and the warning that tells the author why.
struct Refusal {
  WarningCode code;  // the warning's kind
  std::string message;
  std::string warning;
  WarningAbout about{};
};

// What a command's unit reads of its words: a plain record of what the
// command does, or 4DOS's refusal of it.
template <typename Record>
using Reading = std::variant<Record, Refusal>;

// What a waiting INKEY or PAUSE takes, and how it shows the key.
struct KeyWait {
  int line = 0;          // the INKEY's line, from 1
  std::string variable;  // as written; none for PAUSE, which keeps no key
  bool pause = false;    // PAUSE: any key goes on
  std::optional<std::vector<std::string>> accepted;  // /K: the stored values allowed
  bool echo = true;      // shows the key (not with /P)
  bool lineEnd = true;   // ends the line after it (not with /X)
  // Whether the key with this stored value is taken (any, without /K).
  bool accepts(std::string_view storedValue) const {
    if (!accepted) return true;
    for (const std::string& value : *accepted) {
      if (equalIgnoringCase(value, storedValue)) return true;
    }
    return false;
  }
};

class Machine {
 public:
  virtual Screen& screen() = 0;
  virtual Variables& variables() = 0;
  // The name 4DOS shows in its messages, and what %0 gives.
  virtual const std::string& batchName() const = 0;
  // TTY output of the command, unless its output goes to a file or a pipe.
  virtual void print(std::string_view text) = 0;
  // Notes a warning of its kind at the running command's line, once.
  virtual void warn(WarningCode code, std::string text, WarningAbout about = {}) = 0;
  virtual void refuse(const Refusal& refusal) = 0;
  // ECHO ON and OFF: whether each command is shown before it runs.
  virtual void setEcho(bool on) = 0;
  // A beep, counted by the run of a key.
  virtual void beep() = 0;
  // CLS ran, refused or not: what the key runs after it draws the menu again.
  virtual void startsDrawingAgain() = 0;
  // GOTO: true when there is such a label and the run goes on at it; the
  // IFF blocks open are closed unless keepBlocks.
  virtual bool jumpTo(std::string_view label, bool keepBlocks) = 0;
  // GOTO found no such label: 4DOS says so at the program's last line, and
  // the batch program ends.
  virtual void labelMissing(std::string_view label) = 0;
  // INKEY and PAUSE: the machine waits with it, at the running command's line.
  virtual void waitForKey(KeyWait wait) = 0;

  // The DOS machine's drives as the preview knows them; null when it knows
  // none, and then every file and folder may be there.
  virtual const DosDrives* drives() const = 0;
  // The current drive, folders and PATH, which the commands change.
  virtual DosSession& session() = 0;
  // The text the command before it pipes into the running command, if any
  // ("echo y | del *.*").
  virtual std::optional<std::string> pipedInput() const = 0;
  // The running command prints what the preview does not know (a listing,
  // a count): the key's run says that the screen does not show it.
  virtual void outputNotShown() = 0;
  // EXIT: 4DOS itself ends, and what the DOS machine shows then is not shown.
  virtual void exit4Dos() = 0;

 protected:
  ~Machine() = default;
};

// Refuses the command when its reading is a refusal; true then.
template <typename Record>
bool refusedBy(Machine& machine, const Reading<Record>& reading) {
  const Refusal* refusal = std::get_if<Refusal>(&reading);
  if (refusal != nullptr) machine.refuse(*refusal);
  return refusal != nullptr;
}

}  // namespace tolva::preview
