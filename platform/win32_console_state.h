// What a program changes in its Windows console, put back however it ends:
// at the end of the scope that changed it, at the program's exit, and from
// the console's control handler when Ctrl-C, Ctrl-Break, a closed window, a
// logoff or a shutdown ends the program.
#pragma once

#include <windows.h>

namespace tolva {

// What a break that comes as a control event (Ctrl-Break always, Ctrl-C on
// a console that sends it as one, as Wine's console on a terminal does) does
// while keys are read raw.
enum class BreakWhileRaw {
  kBothAreCtrlC,      // either is the key Ctrl-C (tolva's prompt and key wait)
  kCtrlBreakEnds      // Ctrl-C is the key, Ctrl-Break ends the program
};

// The console's input read key by key for one scope: line input, echo and
// the console's own handling of Ctrl-C are off, and alsoOn (such as
// ENABLE_WINDOW_INPUT) is on. The mode found comes back at the end of the
// scope or of the program. One scope at a time.
class RawConsoleInput {
 public:
  RawConsoleInput(HANDLE input, BreakWhileRaw onBreak, DWORD alsoOn = 0);
  ~RawConsoleInput();
  RawConsoleInput(const RawConsoleInput&) = delete;
  RawConsoleInput& operator=(const RawConsoleInput&) = delete;

  bool active() const { return active_; }

 private:
  bool active_ = false;
};

// Switches the console's output code page to UTF-8 for the rest of the run;
// the code page found comes back when the program ends.
void useUtf8OutputCodePage();

// The control handler the two above install: a break while keys are read
// raw becomes a key press or ends the program as BreakWhileRaw says; every
// other event ends it. TRUE when the event was taken as a key. Whatever
// ends the program puts the console back first.
BOOL WINAPI onConsoleControl(DWORD event);

}  // namespace tolva
