/*
 * Reads a description through tolva's line reader, either keeping the start and shape of each line
 * or only counting them. Each function sets up its own run, opens the description and only then
 * makes a reader on it, so the two share no state.
 */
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
      const LineReader::LineShape shape = reader.readShapedLine(kKeptLineBytes, line.start);
      line.length = shape.length;
      // Three leading bytes put the text at column 4.
      line.column = shape.leadingBytes + 1;
      line.end = shape.end;
      lines.push_back(std::move(line));
    }
    // This stays inside the try, so a RunEnded thrown here still lets the lines already read be
    // returned.
    closeDescription(run);
  } catch (const RunEnded&) {
    // A read that fails ends the lines here; tolva's own run reports it.
  }
  return lines;
}

}  // namespace tolva::preview

namespace tolva::preview {

std::int64_t countDescriptionLines(FileSystem& files, const std::string& path) {
  MemoryConsole console;
  RunContext run(Platform{console, files});
  run.state.descriptionPath = path;
  try {
    openDescription(run, Site::kCountOpen);
    if (!run.description) return 0;
    LineReader reader(run, Site::kCountRead);
    // No line is measured: the first to measure lies past any file.
    constexpr std::int64_t kNever = std::int64_t{1} << 62;
    return reader.scanToEnd(kNever, 1, 0).lines;
  } catch (const RunEnded&) {
    // A failure midway gives 0, not the lines counted so far.
    return 0;
  }
}

}  // namespace tolva::preview
