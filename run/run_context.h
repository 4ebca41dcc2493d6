// The state of one run and the operations on it that every stage shares:
// printing on the console and the numbered files.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "run/failure_site.h"

namespace tolva {

// What a description changed under the run is reported as: another program
// wrote or replaced the file this run holds open, which DOS refuses as a
// sharing violation, "Permission denied".
inline constexpr FailureCode kDescriptionChanged = FailureCode::kPermissionDenied;

// Exit statuses of a run.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitFailure = 1;  // every ending through the failure handler
inline constexpr int kExitBreak = 130;  // Ctrl-C at the prompt

// The paths and the flag the driver owns.
struct RunState {
  std::string descriptionPath;
  std::string outputPath;
  bool fileFound = false;
};

// Thrown to end the run once its last words are printed; carries the exit
// status, and the failure that ended it with the place it arose (none for a
// break). Unwinding closes the files and puts the terminal back.
struct RunEnded {
  int status;
  FailureCode failure = FailureCode::kNone;
  Site site = Site::kStop;
};

struct RunContext {
  explicit RunContext(const Platform& platform) : console(platform.console), files(platform.files) {
    files.runStarts();
  }
  ~RunContext() {
    // The files first: the run is over once they are closed.
    batchProgram.reset();
    description.reset();
    files.runEnds();
  }
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  Console& console;
  FileSystem& files;
  RunState state;
  bool handling = false;                    // set while the failure handler runs
  std::unique_ptr<InputFile> description;   // file number 1
  FileIdentity countedDescription;          // the file the first pass read as number 1
  std::unique_ptr<OutputFile> batchProgram; // file number 2
};

// Console output; a refused write is a failure of the run.
void print(RunContext& run, std::string_view text);
void printLine(RunContext& run, std::string_view text);

// Opens descriptionPath for reading as file number 1. A failure is raised;
// after an absorbed 53 file number 1 stays closed and the caller goes on.
void openDescription(RunContext& run, Site site);
// Closes file number 1; closing it when it is not open does nothing.
void closeDescription(RunContext& run);

}  // namespace tolva
