#include "preview/source/description_lines.h"

#include "description/line_reader.h"
#include "platform/memory_console.h"
#include "run/run_context.h"

namespace tolva::preview {

std::vector<DescriptionLine> readDescriptionLines(FileSystem& files, const std::string& path, std::size_t mostLines) {
  MemoryConsole console;
  RunContext run(Platform{console, files});
  run.state.descriptionPath = path;
  std::vector<DescriptionLine> lines;
  try {
    openDescription(run, Site::kLoadOpen);
    if (!run.description) return lines;
    LineReader reader(run, Site::kLoadRead);
    while (lines.size() < mostLines && !reader.atEnd()) {
      DescriptionLine line;
      line.length = reader.readTrimmedLine(kKeptLineBytes, line.start);
      lines.push_back(std::move(line));
    }
    closeDescription(run);
  } catch (const RunEnded&) {
    // A read that fails ends the lines here; tolva's own run reports it.
  }
  return lines;
}

}  // namespace tolva::preview
