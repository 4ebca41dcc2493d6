// The batch menus 4DOS runs one inside another as keys are pressed: FILE's
// menu first; a key whose commands start another menu goes into it (by
// CALL on top of its caller, by name in its caller's place), and when a
// menu's program ends, 4DOS goes back to its caller and on with the caller's
// commands after the CALL, or to its prompt when no menu is left. The menus
// share one screen and one environment, as in 4DOS.
//
// This is the live preview without a terminal: a front (the terminal's, a
// console's, a web page's) presses keys into the stack and shows what it
// says after each: the screen, what the key did, which menu waits, its
// warnings. Usage:
//
//   MenuStack menus(hostFiles, drives, settings, std::move(*load.source));
//   menus.start();
//   show(menus.screen(), menus.event(), menus.menuLine());
//   menus.press("g");   // the value INKEY stores (key_names.h)
//   ...
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host_files.h"
#include "preview/batch/dos_drives.h"
#include "preview/machine/key_press_run.h"
#include "preview/menu/choice_route.h"
#include "preview/menu/drive_commands.h"
#include "preview/screen/screen.h"
#include "preview/source/batch_source.h"

namespace tolva::preview {

struct MenuStackSettings {
  bool echoOn = false;              // FILE starts as typed at the 4DOS prompt
  std::optional<std::string> path;  // the DOS machine's PATH; else the one the menu sets
  // Warn of what the choices run as the drives find it (drive_commands.h);
  // the drives were given, not made up for the menu's own folder.
  bool checkDrives = false;
  std::vector<WarningCode> allowed{};  // --allow: kinds of warning left out
};

class MenuStack {
 public:
  // top is FILE's program. The menus it starts are found on drives as 4DOS
  // finds them, and read from hostFiles: from their descriptions when top
  // is one (so drives is told to let descriptions stand in). drives and
  // hostFiles must outlive the stack.
  MenuStack(HostFiles& hostFiles, DosDrives& drives, MenuStackSettings settings, BatchSource top);
  ~MenuStack();
  MenuStack(const MenuStack&) = delete;
  MenuStack& operator=(const MenuStack&) = delete;

  // Starts FILE's menu on a clear screen and runs it to its key wait, or on
  // into the menus it starts, as 4DOS runs it from its prompt.
  void start();
  // Presses a key, given as the value INKEY stores, in the menu that waits;
  // when no menu is running, any key starts FILE's menu again, as typing
  // its name at the prompt would.
  void press(const std::string& stored);

  // What the last start or key did, in sentences: "c:\main.btm waits for a
  // key.", "Key g: 4DOS runs: call games. Into c:\games.btm (called)."; and
  // what the screen does not show (what a program printed).
  const std::string& event() const { return event_; }
  // The commands the last start or key ran whose output the screen does
  // not show, as told.
  const std::vector<std::string>& unshown() const { return unshown_; }
  // What a key, given as the value INKEY stores, would lead to in the menu
  // that waits, as its key table tells it (describeRoute); kinds tells
  // which batch programs are menus. The stack does not change.
  std::string foretell(const std::string& stored, MenuKinds* kinds) const;
  // Whether 4DOS waits at a PAUSE in the running menu: the next key goes on.
  bool atPause() const;
  // How many times the last start or key made 4DOS beep; a front rings its
  // bell that many times.
  int beeps() const { return beeps_; }
  // Whether a menu is running; else 4DOS is back at its prompt.
  bool running() const { return !frames_.empty(); }
  // The screen 4DOS shows now.
  const Screen& screen() const;
  // The warnings of the running menu (FILE's when none is), each a
  // "FILE:LINE: text" line in code page 437.
  const std::vector<std::string>& warnings() const;
  // Which menu waits and which called it, "Menu c:\games.btm, called from
  // c:\main.btm.", or, with none running, "A key starts c:\main.btm again."
  std::string menuLine() const;

 private:
  struct Frame;

  // What the top menu ran for the key so far, and whether any of the
  // key's run is told yet.
  struct Run {
    PressOutcome ran;   // its last part
    PressOutcome part;  // not yet told
    bool described = false;
  };

  // What a menu entered starts from: what the one before it left.
  struct Handover {
    Screen screen;
    Variables variables;
    DosSession session;
    bool echoOn = false;
  };
  // Starts the batch program on top of the stack; what it ran up to its
  // first wait, its end or the first program it starts.
  PressOutcome enter(BatchSource source, bool called, const Handover& from);
  Handover handoverOf(const Frame& frame) const;
  void printPrompt(const Frame& ended);
  void tellUnshown();
  void followOn(Run run);
  void afterProgram(Run& run);
  bool afterEnd(Run& run);
  void tellPart(Run& run);
  void tell(const std::string& sentence);
  std::vector<std::string> warningsOf(const BatchSource& source) const;
  std::string dosPathOf(const std::string& hostPath) const;

  HostFiles& hostFiles_;
  DosDrives& drives_;
  MenuStackSettings settings_;
  BatchSource top_;
  // FILE's, shown when no menu is running; made when first asked for.
  mutable std::optional<std::vector<std::string>> topWarnings_;

  std::vector<std::unique_ptr<Frame>> frames_;
  Screen lastScreen_;  // the screen when no menu is running
  std::string event_;
  std::vector<std::string> unshown_;
  int beeps_ = 0;
};

}  // namespace tolva::preview
