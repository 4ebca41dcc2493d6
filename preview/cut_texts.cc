#include "preview/cut_texts.h"

#include "description/description_reader.h"
#include "description/line_reader.h"
#include "preview/capture_console.h"
#include "run/run_context.h"

namespace tolva::preview {

std::vector<CutText> cutShownTexts(FileSystem& files, const std::string& descriptionPath) {
  CaptureConsole console;
  RunContext run(Platform{console, files});
  run.state.descriptionPath = descriptionPath;
  std::vector<CutText> cut;
  try {
    openDescription(run, Site::kLoadOpen);
    LineReader reader(run, Site::kLoadRead);
    for (std::int64_t line = 0; line < kHeaderLines && !reader.atEnd(); ++line) reader.skipLine();
    std::string kept;
    for (int choice = 1; !reader.atEnd(); ++choice) {
      // Measured, not kept: a line may be of any length.
      const std::int64_t length = reader.readTrimmedLine(0, kept);
      if (length > static_cast<std::int64_t>(kDescriptionWidth)) cut.push_back({choice, length});
      for (std::int64_t line = 1; line < kLinesPerEntry && !reader.atEnd(); ++line) reader.skipLine();
    }
  } catch (const RunEnded&) {
    // The compile read this file a moment ago; whatever stops this reading
    // now only ends the list early.
  }
  return cut;
}

}  // namespace tolva::preview
