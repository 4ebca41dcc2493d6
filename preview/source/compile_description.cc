/*
 * Runs tolva on a console and an output file system held in memory, then turns what they recorded
 * into one result. The outcome is decided in order: a prompt first, then a failed exit, then a
 * created file; with none of these it stays kNothing.
 */
#include "preview/source/compile_description.h"

#include "driver/run_tolva.h"
#include "platform/memory_console.h"
#include "preview/source/memory_output_file_system.h"
#include "run/run_context.h"

namespace tolva::preview {
namespace {

// What a run printed after the banner it starts with.
std::string afterBanner(const std::string& output) {
  // Output that does not start with the banner gives an empty report, not the whole output.
  return output.starts_with(kBanner) ? output.substr(kBanner.size()) : std::string();
}

}  // namespace

CompiledDescription compileDescription(FileSystem& files, std::string_view name, std::size_t bound) {
  MemoryConsole console;
  MemoryOutputFileSystem memory(files, bound);
  const TolvaRunEnd end = runTolvaToEnd(Platform{console, memory}, name);
  CompiledDescription compiled;
  compiled.descriptionPath = memory.lastRead();
  if (!compiled.descriptionPath.empty()) {
    // Read ahead of the outcome, so a failed run has its lines too, and cutShownTexts below
    // depends on them.
    compiled.descriptionLines = readDescriptionLines(files, compiled.descriptionPath, kMostDescriptionLines);
  }
  if (console.prompted) {
    compiled.outcome = CompiledDescription::Outcome::kNotFound;
  } else if (end.status != kExitNormal) {
    compiled.outcome = CompiledDescription::Outcome::kFailed;
    compiled.report = afterBanner(console.output);
    compiled.failure = end.failure;
    compiled.failureSite = end.site;
    compiled.paths = end.state;
    if (!compiled.descriptionPath.empty()) {
      compiled.lineCount = countDescriptionLines(files, compiled.descriptionPath);
    }
  } else if (!memory.created().empty()) {
    compiled.outcome = CompiledDescription::Outcome::kCompiled;
    // Only the first created entry is kept. Its size can exceed the bytes held, which stop at the
    // bound.
    compiled.batchPath = memory.created().begin()->first;
    compiled.batchProgram = memory.created().begin()->second.bytes;
    compiled.batchSize = memory.created().begin()->second.size;
    compiled.cutTexts = cutShownTexts(compiled.descriptionLines);
  }
  return compiled;
}

}  // namespace tolva::preview
