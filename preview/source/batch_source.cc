#include "preview/source/batch_source.h"

#include <limits>

#include "platform/ascii_text.h"
#include "platform/dos_path.h"
#include "platform/memory_file_system.h"
#include "preview/batch/batch_program_limit.h"
#include "preview/source/compile_description.h"
#include "preview/source/description_warnings.h"
#include "preview/source/dos_name_hint.h"
#include "preview/source/host_file_message.h"

namespace tolva::preview {
namespace {

constexpr std::string_view kProgram = "tolva-preview: ";

bool endsWithIgnoringCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && equalIgnoringCase(text.substr(text.size() - end.size()), end);
}

SourceLoad refused(std::string text) { return SourceLoad{std::nullopt, std::move(text)}; }

// What a compile run gave, as a source; descriptionPath names it in warnings.
SourceLoad fromCompiled(CompiledDescription compiled, std::string_view name, std::optional<FileIdentity> input,
                        std::string batchPath, std::string descriptionPath) {
  switch (compiled.outcome) {
    case CompiledDescription::Outcome::kCompiled:
      return SourceLoad{BatchSource{std::move(compiled.batchProgram), std::move(batchPath), compiled.batchSize,
                                    input, std::move(compiled.cutTexts), std::move(descriptionPath),
                                    std::move(compiled.descriptionLines)},
                        {}};
    case CompiledDescription::Outcome::kFailed: {
      std::string text = compiled.report;
      const std::string hint = rejectionHint(compiled.descriptionLines);
      if (!hint.empty()) text += std::string(kProgram) + hint + "\n";
      return refused(std::move(text));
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

// FILE as tolva is given it. tolva reads its command line as DOS names, cut
// at blanks: a FILE that is a DOS path goes to it whole, as `tolva FILE`
// takes it; of any other only the last name does, looked up in FILE's
// folder as the host names it, so that a folder such as "C:\Users\First
// Last" breaks no DOS name rule.
struct TolvaName {
  std::string folder;  // with its last separator; empty for FILE whole
  std::string name;
};

TolvaName tolvaNameOf(const std::string& file) {
  if (!hasInnerBlank(file) && checkDosName(file) == FailureCode::kNone) return {{}, file};
  const std::size_t split = file.find_last_of("/\\");
  if (split == std::string::npos) return {{}, file};
  return {file.substr(0, split + 1), file.substr(split + 1)};
}

}  // namespace

bool namesBatchProgram(std::string_view file) { return endsWithIgnoringCase(file, ".btm"); }
bool namesDescription(std::string_view file) { return endsWithIgnoringCase(file, ".mnu"); }

SourceLoad loadBatchSource(HostFiles& hostFiles, FileSystem& dosFiles, const std::string& file) {
  if (namesBatchProgram(file)) return readBatchProgram(hostFiles, file);
  const TolvaName name = tolvaNameOf(file);
  std::unique_ptr<FileSystem> inFolder = name.folder.empty() ? nullptr : dosFiles.fromFolder(name.folder);
  const std::string folder = inFolder ? name.folder : std::string();
  const std::string tail = inFolder ? name.name : file;
  if (hasInnerBlank(tail)) return refused(std::string(kProgram) + file + ": " + dosNameHint(tail) + "\n");
  FileSystem& files = inFolder ? *inFolder : dosFiles;
  CompiledDescription compiled = compileDescription(files, tail, kBatchProgramLimit);
  const std::optional<FileIdentity> input = files.identify(compiled.descriptionPath);
  std::string batchPath = folder + compiled.batchPath;
  std::string descriptionPath = compiled.descriptionPath.empty() ? std::string() : folder + compiled.descriptionPath;
  SourceLoad load = fromCompiled(std::move(compiled), file, input, std::move(batchPath), std::move(descriptionPath));
  if (!load.source) {
    if (const std::string hint = dosNameHint(tail); !hint.empty()) {
      load.refusal += std::string(kProgram) + file + ": " + hint + "\n";
    }
  }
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
  const std::string batchPath = hostPath.substr(0, hostPath.size() - 4) + ".btm";
  return fromCompiled(compileDescription(memory, "menu.mnu", kBatchProgramLimit), hostPath,
                      hostFiles.identify(hostPath), batchPath, hostPath);
}

}  // namespace tolva::preview
