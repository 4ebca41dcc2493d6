/*
 * Prints on the console and opens or closes the description, passing a failure code from either to
 * raiseFailure.
 */
#include "run/run_context.h"

#include "run/failure_handler.h"

namespace tolva {

void print(RunContext& run, std::string_view text) {
  const FailureCode failure = run.console.write(text);
  if (failure != FailureCode::kNone) raiseFailure(run, failure, Site::kConsoleWrite);
}

void printLine(RunContext& run, std::string_view text) {
  print(run, text);
  print(run, "\n");
}

void openDescription(RunContext& run, Site site) {
  Opened<InputFile> opened = run.files.openForReading(run.state.descriptionPath);
  if (opened.failure != FailureCode::kNone) {
    raiseFailure(run, opened.failure, site);
    // Only kFileNotFound comes back here; returning leaves run.description as it was, without a
    // file.
    return;
  }
  run.description = std::move(opened.file);
}

void closeDescription(RunContext& run) { run.description.reset(); }

}  // namespace tolva
