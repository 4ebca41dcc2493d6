// Where a key's commands take 4DOS, as the key table, --key, the page and
// --tree all tell it: each program in the folder it runs in, each batch
// program it starts (a menu when it waits for a key, by name or by CALL),
// and what follows the last command: 4DOS back at its prompt, this menu
// again, or another batch program that takes this one's place. The steps
// come from the drives as menu_start.h reads them, so that no view can
// differ from the live preview on what starts a menu.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/host_files.h"
#include "preview/batch/dos_drives.h"
#include "preview/menu/choice_model.h"
#include "preview/menu/drive_commands.h"
#include "preview/menu/menu_start.h"

namespace tolva::preview {

struct RouteStep {
  enum class Kind {
    kExternal,      // a program, or a command that is not 4DOS's own
    kMenu,          // a batch program that waits for a key
    kBatchProgram,  // a batch program that waits for none
    kMissing,       // a batch program that is not there: 4DOS says so and goes on
    kPause          // a PAUSE: 4DOS waits for any key, then goes on
  };
  Kind kind = Kind::kExternal;
  std::size_t command = 0;  // its index in the outcome's commands
  std::string name;         // its DOS path when found, else as the command names it
  std::string folder;       // the folder it runs in: "c:\doom"
  DosSession at;            // the drive and folders it starts in
  bool found = false;       // kExternal: it is on the drives
  bool called = false;      // by CALL: 4DOS comes back when it ends
  std::optional<MenuStart> start;  // kMenu, kBatchProgram
};

struct ChoiceRoute {
  std::vector<RouteStep> steps;
  // The commands 4DOS runs: all of them, or those up to a batch program
  // started by name, after which nothing of this program runs.
  std::size_t commandsRun = 0;
  enum class Then {
    kPrompt,       // the batch program ends: 4DOS is back at its prompt
    kCaller,       // the batch program ends: 4DOS goes back to the menu that CALLed it
    kExits,        // EXIT: 4DOS itself ends
    kMenuAgain,    // this menu is drawn again
    kWaitsAgain,   // 4DOS waits for another key on the screen as it stands
    kPauses,       // 4DOS waits for any key at a PAUSE
    kGoesOn,       // 4DOS goes on in the batch program the last step starts by name
    kNotAccepted,  // INKEY's /K list does not take the key
    kStopped       // the preview stopped it: too many commands
  };
  Then then = Then::kPrompt;
  bool sameMenu = false;  // kGoesOn: into this very menu, from its start
  std::string caller;     // kCaller: the menu 4DOS goes back to
};

// Whether the batch program a command starts waits for a key, asked once
// per program: it is read and run as the preview runs FILE.
class MenuKinds {
 public:
  explicit MenuKinds(HostFiles& hostFiles) : hostFiles_(hostFiles) {}
  bool waitsForAKey(const MenuStart& start);

 private:
  HostFiles& hostFiles_;
  std::map<std::string, bool> known_;  // by host path
};

// What the menu the commands belong to is, for telling "this menu again".
struct RouteContext {
  const DosDrives& drives;
  DosSession start;                // where the choices' commands start
  MenuKinds* kinds = nullptr;      // none: every batch program is taken as a menu
  std::string thisMenu;            // the DOS path of the menu whose choice this is
  std::string caller;              // the DOS path of the menu that CALLed it; empty from the prompt
};

ChoiceRoute routeOf(const PressOutcome& outcome, const RouteContext& context);

// What the key leads to, in words: describeOutcome for the commands 4DOS
// runs on the route, and where 4DOS is afterwards: "4DOS runs: wp.exe, then
// the batch program ends: 4DOS is back at its prompt", "4DOS runs: games,
// then goes on in the menu c:\games.btm and does not come back".
std::string describeRoute(const PressOutcome& outcome, const ChoiceRoute& route);

// Where 4DOS is when the route has run, as a clause after "then": "the
// batch program ends: 4DOS is back at its prompt", "4DOS goes on in the
// menu c:\games.btm and does not come back"; empty when the menu waits
// again (describeOutcome says how).
std::string afterRoute(const ChoiceRoute& route);

}  // namespace tolva::preview
