#include "preview/recovery/description_recovery.h"

#include <algorithm>
#include <limits>

#include "platform/memory_file_system.h"
#include "preview/source/compile_description.h"
#include "preview/recovery/description_file.h"
#include "preview/recovery/template_reader.h"

namespace tolva::preview {
namespace {

constexpr std::string_view kRecoveredName = "recover.mnu";

// The line of byte `at`, from 1; past the end, the last line.
std::int64_t lineOf(ProgramBytes& program, std::uint64_t at) {
  if (at < program.size()) return static_cast<std::int64_t>(program.lineEndsBefore(at)) + 1;
  const auto ends = static_cast<std::int64_t>(program.lineEndsBefore(program.size()));
  return std::max<std::int64_t>(1, ends + (program.endsWithLineEnd() ? 0 : 1));
}

Departure departureOf(ProgramBytes& program, const TemplateReading& reading) {
  const FoundDeparture& found = reading.departure;
  Departure departure{lineOf(program, found.at), found.how};
  if (found.lineOf) departure.how += std::to_string(lineOf(program, *found.lineOf) + found.linePlus) + found.howAfter;
  if (reading.gaveUp) {
    departure.how += " (after " + std::to_string(kMostTries) +
                     " readings of texts that hold pieces of the template, given up)";
  }
  return departure;
}

}  // namespace

Recovery recoverDescription(ProgramBytes& program) {
  TemplateReading reading = readAlongTemplate(program);
  Recovery recovery;
  if (reading.texts) {
    recovery.lines = descriptionLinesOf(program, *reading.texts);
  } else {
    recovery.departure = departureOf(program, reading);
  }
  recovery.failure = program.failure();
  if (recovery.failure != FailureCode::kNone) recovery.lines.reset();
  return recovery;
}

RecoveredDescription recoverDescription(std::string_view batchProgram) {
  ProgramBytes program(batchProgram);
  Recovery recovery = recoverDescription(program);
  RecoveredDescription recovered;
  recovered.departure = std::move(recovery.departure);
  if (!recovery.lines) return recovered;
  DescriptionFile file(program, std::move(*recovery.lines));
  std::string description(static_cast<std::size_t>(file.size()), '\0');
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
