/*
 * Repeats the prompt until typedItem accepts a line, then leaves the name in run.state for
 * deriveFileNames to turn into paths.
 */
#include "driver/name_prompt.h"

#include "driver/typed_item.h"
#include "run/failure_handler.h"

namespace tolva {

void promptForName(RunContext& run) {
  for (;;) {
    print(run, kPrompt);
    LineRead line = run.console.readLine(kLongestTypedLine);
    switch (line.status) {
      case LineRead::Status::kBreak:
        endWithBreak(run);
      case LineRead::Status::kEnd:
        raiseFailure(run, FailureCode::kInputPastEnd, Site::kPromptRead);
        // If raiseFailure returns, the prompt is shown again, since no line was read to take an
        // item from.
        continue;
      case LineRead::Status::kFailed:
        raiseFailure(run, line.failure, Site::kPromptRead);
        continue;
      case LineRead::Status::kLine:
        break;
    }
    if (auto item = typedItem(line.text)) {
      run.state.descriptionPath = std::move(*item);
      return;
    }
    printLine(run, kRedoText);
  }
}

}  // namespace tolva
