/*
 * Changes the console's input mode and output code page and puts them back when they are no longer
 * wanted. RawConsoleInput and useUtf8OutputCodePage keep what they found in file-wide variables;
 * the end of the scope, the exit function or the control handler restores it. Each restorer swaps
 * the saved mark for 0 in one step, so whichever comes first does the work and the others find
 * nothing to do.
 */
#include "platform/win32_console_state.h"

#include <cstdlib>

namespace tolva {
namespace {

// Ctrl with a letter gives the letter's place in the alphabet: C is 67, and 67 - 64 = 3.
constexpr char kCtrlC = 3;

// What was changed, to be put back however the program ends; the control
// handler reads it on a thread of its own.
HANDLE rawHandle = INVALID_HANDLE_VALUE;
DWORD savedInputMode = 0;
volatile LONG rawActive = 0;
volatile LONG breakEnds = 0;
volatile LONG savedOutputCodePage = 0;

void restoreInputMode() {
  if (::InterlockedExchange(&rawActive, 0) != 0) ::SetConsoleMode(rawHandle, savedInputMode);
}

void restoreConsole() {
  restoreInputMode();
  const UINT codePage = ::InterlockedExchange(&savedOutputCodePage, 0);
  if (codePage != 0) ::SetConsoleOutputCP(codePage);
}

void watchTheEnd() {
  static const bool installed = [] {
    ::SetConsoleCtrlHandler(onConsoleControl, TRUE);
    std::atexit(restoreConsole);
    return true;
  }();
  (void)installed;
}

// The key Ctrl-C, put into the input as the keyboard would put it there.
void pressCtrlC() {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = TRUE;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = 'C';
  record.Event.KeyEvent.uChar.AsciiChar = kCtrlC;
  record.Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
  DWORD written = 0;
  ::WriteConsoleInputA(rawHandle, &record, 1, &written);
}

}  // namespace

BOOL WINAPI onConsoleControl(DWORD event) {
  const bool isKey = rawActive != 0 && (event == CTRL_C_EVENT || (event == CTRL_BREAK_EVENT && breakEnds == 0));
  if (isKey) {
    pressCtrlC();
    return TRUE;
  }
  restoreConsole();
  // FALSE passes the event on, in the end to the system's own handler, which ends the process.
  return FALSE;
}

RawConsoleInput::RawConsoleInput(HANDLE input, BreakWhileRaw onBreak, DWORD alsoOn) {
  DWORD mode = 0;
  if (!::GetConsoleMode(input, &mode)) return;
  watchTheEnd();
  // Handle and mode must be in place before rawActive is set, since the handler may restore from
  // them at once.
  rawHandle = input;
  savedInputMode = mode;
  ::InterlockedExchange(&breakEnds, onBreak == BreakWhileRaw::kCtrlBreakEnds ? 1 : 0);
  ::InterlockedExchange(&rawActive, 1);
  const DWORD cleared = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT;
  // The other mode bits stay: 0x1F7 without 0x7, plus ENABLE_WINDOW_INPUT (0x8), gives 0x1F8.
  if (!::SetConsoleMode(input, (mode & ~cleared) | alsoOn)) {
    ::InterlockedExchange(&rawActive, 0);
    return;
  }
  active_ = true;
}

RawConsoleInput::~RawConsoleInput() {
  if (active_) restoreInputMode();
}

void useUtf8OutputCodePage() {
  const UINT codePage = ::GetConsoleOutputCP();
  if (codePage == CP_UTF8 || savedOutputCodePage != 0) return;
  watchTheEnd();
  if (::SetConsoleOutputCP(CP_UTF8)) ::InterlockedExchange(&savedOutputCodePage, static_cast<LONG>(codePage));
}

}  // namespace tolva
