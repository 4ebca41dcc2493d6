/*
 * Ends a run that has failed: the failure is reported, a key is awaited at a console, and RunEnded
 * carries the exit code out. A missing file is the exception, only marked in the state before
 * raiseFailure returns. run.handling stays set during a report, so a failure within the report is
 * told by the way of writing that does not raise.
 */
#include "run/failure_handler.h"

#include <new>
#include <string>

namespace tolva {
namespace {

// The blanks pad the name to eight characters and are part of the printed line.
constexpr std::string_view kModuleName = "TOLVA   ";
constexpr std::string_view kKeyWaitText = "Hit any key to return to system";

// Writes without raising: used once the handler has given up on the console.
void printAnyway(RunContext& run, std::string_view text) { run.console.write(text); }

void keyWait(RunContext& run, bool anyway) {
  // Waits only when input and output are both the console, so a redirected run does not stop for a
  // key.
  if (!run.console.inputIsConsole() || !run.console.outputIsConsole()) return;
  const std::string text = "\n" + std::string(kKeyWaitText);
  anyway ? printAnyway(run, text) : print(run, text);
  run.console.pause();
  run.console.waitForKey();
  anyway ? printAnyway(run, "\n") : print(run, "\n");
}

[[noreturn]] void reportUnexpected(RunContext& run, FailureCode code, Site site, bool anyway) {
  const std::string text = "\n" + reportLine(failureText(code), site) + "\n";
  anyway ? printAnyway(run, text) : print(run, text);
  keyWait(run, anyway);
  throw RunEnded{kExitFailure, code, site};
}

[[noreturn]] void reject(RunContext& run, FailureCode code) {
  printLine(run, "");
  printLine(run, rejectionMessage(code));
  print(run, "\n\n" + reportLine("STOP", Site::kStop) + "\n");
  keyWait(run, false);
  throw RunEnded{kExitFailure, code, Site::kStop};
}

}  // namespace

std::string reportLine(std::string_view what, Site site) {
  std::string line(what);
  line += " in line 0 of module ";
  line += kModuleName;
  line += " at address ";
  line += codeLocation(site);
  return line;
}

void raiseFailure(RunContext& run, FailureCode code, Site site) {
  // Tested before the code is looked at, so even a missing file ends the run when it is raised
  // during a report.
  if (run.handling) reportUnexpected(run, code, site, true);
  run.handling = true;
  if (code == FailureCode::kFileNotFound) {
    run.state.fileFound = false;
    run.handling = false;
    return;
  }
  // What was being written is dropped before anything is said.
  run.batchProgram.reset();
  if (isRejection(code)) reject(run, code);
  reportUnexpected(run, code, site, false);
}

int endOutOfMemory(RunContext& run) {
  // Lets go of both before the report and the wait, since keyWait needs memory for its text. The
  // exit code is returned here, not thrown.
  run.batchProgram.reset();
  run.description.reset();
  printAnyway(run, kOutOfMemoryReport);
  try {
    keyWait(run, true);
  } catch (const std::bad_alloc&) {
    // The report is out; the wait is left out when even it finds no memory.
  }
  return kExitFailure;
}

void endWithBreak(RunContext& run) {
  printAnyway(run, "*Break*");
  run.batchProgram.reset();
  run.description.reset();
  keyWait(run, true);
  throw RunEnded{kExitBreak};
}

}  // namespace tolva
