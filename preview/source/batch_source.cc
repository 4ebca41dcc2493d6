#include "preview/source/batch_source.h"

#include <limits>

#include "platform/ascii_text.h"
#include "platform/memory_file_system.h"
#include "preview/batch/batch_program_limit.h"
#include "preview/source/compile_description.h"
#include "preview/source/host_file_message.h"
#include "preview/source/rejection_explanation.h"

namespace tolva::preview {
namespace {

constexpr std::string_view kProgram = "tolva-preview: ";

bool endsWithIgnoringCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && equalIgnoringCase(text.substr(text.size() - end.size()), end);
}

SourceLoad refused(std::string text) { return SourceLoad{std::nullopt, std::move(text)}; }

// What a compile run gave, as a source, or why there is none; a refusal
// names the description as descriptionPath does, when it is given.
SourceLoad fromCompiled(CompiledDescription compiled, std::string_view name, std::string_view descriptionPath = {}) {
  switch (compiled.outcome) {
    case CompiledDescription::Outcome::kCompiled:
      return SourceLoad{sourceOfCompiled(std::move(compiled)), {}};
    case CompiledDescription::Outcome::kFailed: {
      // tolva's own report, then where and how to fix it.
      const std::string file = descriptionPath.empty() ? explainedFile(compiled) : std::string(descriptionPath);
      return refused(compiled.report + explainedRejectionText(compiled, file));
    }
    case CompiledDescription::Outcome::kNotFound:
      return refused(std::string(kProgram) + "no description " + std::string(name) +
                     " (tolva would ask for another name)\n");
    case CompiledDescription::Outcome::kNothing:
      return refused(std::string(kProgram) + "tolva writes no batch program for " + std::string(name) + "\n");
  }
  return refused({});
}

SourceLoad readBatchProgram(HostFiles& hostFiles, const std::string& file) {
  HostFileRead read = hostFiles.readStart(file, kBatchProgramLimit);
  if (read.failure != FailureCode::kNone) {
    return refused(std::string(kProgram) + hostFileMessage(HostFileUse::kRead, file, read.failure) + "\n");
  }
  return SourceLoad{BatchSource{std::move(read.bytes), file, read.size, hostFiles.identify(file)}, {}};
}

}  // namespace

BatchSource sourceOfCompiled(CompiledDescription compiled) {
  std::string program = std::move(compiled.batchProgram);
  if (program.size() > kBatchProgramLimit) program.resize(kBatchProgramLimit);
  return BatchSource{std::move(program), std::move(compiled.batchPath), compiled.batchSize, std::nullopt,
                     SourceDescription{std::move(compiled.descriptionPath), std::move(compiled.descriptionLines),
                                       std::move(compiled.cutTexts)}};
}

std::vector<std::string> warningLines(const BatchSource& source, const std::vector<Warning>& warnings) {
  std::vector<std::string> lines;
  lines.reserve(warnings.size());
  for (const Warning& warning : warnings) lines.push_back(warningLineOf(source.warnedFile(), warning));
  return lines;
}

bool namesBatchProgram(std::string_view file) { return endsWithIgnoringCase(file, ".btm"); }
bool namesDescription(std::string_view file) { return endsWithIgnoringCase(file, ".mnu"); }

SourceLoad loadBatchSource(HostFiles& hostFiles, FileSystem& dosFiles, const std::string& file) {
  if (namesBatchProgram(file)) return readBatchProgram(hostFiles, file);
  CompiledDescription compiled = compileDescription(dosFiles, file, kBatchProgramLimit);
  const std::optional<FileIdentity> input = dosFiles.identify(compiled.descriptionPath);
  const std::string descriptionPath = compiled.descriptionPath;
  SourceLoad load = fromCompiled(std::move(compiled), file, descriptionPath);
  if (load.source) load.source->input = input;
  return load;
}

SourceLoad loadMenuAt(HostFiles& hostFiles, const std::string& hostPath) {
  if (!namesDescription(hostPath)) return readBatchProgram(hostFiles, hostPath);
  // The description is read by its host path and compiled from memory, so
  // that no DOS name rule stands between the preview and a folder of the
  // host; the batch program is the one beside it.
  HostFileRead read = hostFiles.readStart(hostPath, std::numeric_limits<std::size_t>::max());
  if (read.failure != FailureCode::kNone) {
    return refused(std::string(kProgram) + hostFileMessage(HostFileUse::kRead, hostPath, read.failure) + "\n");
  }
  MemoryFileSystem memory;
  memory.files["menu.mnu"] = std::move(read.bytes);
  SourceLoad load = fromCompiled(compileDescription(memory, "menu.mnu", kBatchProgramLimit), hostPath, hostPath);
  if (load.source) {
    load.source->path = hostPath.substr(0, hostPath.size() - 4) + ".btm";
    load.source->input = hostFiles.identify(hostPath);
    load.source->description->path = hostPath;
  }
  return load;
}

}  // namespace tolva::preview
