/*
 * Turns a batch program into the lines of its description, or into a departure and a report when
 * the reading finds no texts, and compiles a description into a program. The overload for bytes in
 * memory wraps them in ProgramBytes, calls the other one, and copies the lines found into one
 * string through DescriptionFile.
 */
#include "preview/recovery/description_recovery.h"

#include <algorithm>
#include <limits>

#include "platform/memory_file_system.h"
#include "preview/source/compile_description.h"
#include "preview/recovery/departure_report.h"
#include "preview/recovery/description_file.h"
#include "preview/recovery/template_reader.h"

namespace tolva::preview {
namespace {

constexpr std::string_view kRecoveredName = "recover.mnu";

}  // namespace

Recovery recoverDescription(ProgramBytes& program) {
  TemplateReading reading = readAlongTemplate(program);
  Recovery recovery;
  if (reading.texts) {
    recovery.lines = descriptionLinesOf(program, *reading.texts);
  } else {
    recovery.departure = numberedDeparture(program, reading);
    recovery.report = departureReport(program, reading);
  }
  // Asked last, since the report reads the program too. After a failed read the lines may rest on
  // a shortened program, so they are dropped.
  recovery.failure = program.failure();
  if (recovery.failure != FailureCode::kNone) recovery.lines.reset();
  return recovery;
}

RecoveredDescription recoverDescription(std::string_view batchProgram) {
  ProgramBytes program(batchProgram);
  Recovery recovery = recoverDescription(program);
  RecoveredDescription recovered;
  recovered.departure = std::move(recovery.departure);
  recovered.report = std::move(recovery.report);
  if (!recovery.lines) return recovered;
  DescriptionFile file(program, std::move(*recovery.lines));
  std::string description(static_cast<std::size_t>(file.size()), '\0');
  // readAt hands over at most one text or one line end at a time, so it is called until the string
  // is full; a read of nothing leaves the description unset.
  for (std::size_t done = 0; done < description.size();) {
    const ReadResult got = file.readAt(done, std::span<char>(description.data() + done, description.size() - done));
    if (got.count == 0) return recovered;
    done += got.count;
  }
  recovered.description = std::move(description);
  return recovered;
}

std::optional<std::string> programFromDescription(std::string_view description) {
  MemoryFileSystem files;
  files.files[std::string(kRecoveredName)] = std::string(description);
  CompiledDescription compiled = compileDescription(files, kRecoveredName, std::numeric_limits<std::size_t>::max());
  if (compiled.outcome != CompiledDescription::Outcome::kCompiled) return std::nullopt;
  return std::move(compiled.batchProgram);
}

}  // namespace tolva::preview
