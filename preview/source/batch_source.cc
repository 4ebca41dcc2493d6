#include "preview/source/batch_source.h"

#include <limits>

#include "platform/ascii_text.h"
#include "platform/dos_path.h"
#include "platform/memory_file_system.h"
#include "preview/batch/batch_program_limit.h"
#include "preview/source/compile_description.h"
#include "preview/source/host_file_message.h"
#include "preview/source/program_name.h"
#include "preview/source/rejection_explanation.h"

namespace tolva::preview {
namespace {

bool endsWithIgnoringCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && equalIgnoringCase(text.substr(text.size() - end.size()), end);
}

SourceLoad refused(std::string text) { return SourceLoad{std::nullopt, std::move(text), {}}; }

// What a compile run gave, as a source, or why there is none. tolva ran in
// folder (a host path with its last separator, or empty): the paths it
// names are in there. The explanation of a refusal names explainedAs when
// given, else the file tolva names.
SourceLoad fromCompiled(CompiledDescription compiled, std::string_view name, const std::string& folder,
                        const std::optional<std::string>& explainedAs = std::nullopt) {
  switch (compiled.outcome) {
    case CompiledDescription::Outcome::kCompiled:
      compiled.batchPath = folder + compiled.batchPath;
      compiled.descriptionPath = folder + compiled.descriptionPath;
      return SourceLoad{sourceOfCompiled(std::move(compiled)), {}, {}};
    case CompiledDescription::Outcome::kFailed: {
      // tolva's own report, then where and how to fix it.
      const std::string file = explainedAs ? *explainedAs : folder + explainedFile(compiled);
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

// FILE as tolva is given it. tolva reads its command line as DOS names, cut
// at blanks: a FILE that is a DOS path without blanks goes to it whole, as
// `tolva FILE` takes it; of any other only the last name does, looked up in
// FILE's folder as the host names it, so that a folder such as
// "C:\Users\First Last" breaks no DOS name rule.
struct TolvaName {
  std::string folder;  // with its last separator; empty for FILE whole
  std::string name;
};

TolvaName tolvaNameOf(const std::string& file) {
  const bool blankWithin = trimmedOfBlanks(file).find(' ') != std::string_view::npos;
  if (!blankWithin && checkDosName(file) == FailureCode::kNone) return {{}, file};
  const std::size_t split = file.find_last_of("/\\");
  if (split == std::string::npos) return {{}, file};
  return {file.substr(0, split + 1), file.substr(split + 1)};
}

// The DOS files a description is looked for in: those given, or the same
// files starting in a host folder (folder empty for those given).
struct DescriptionFiles {
  DescriptionFiles(FileSystem& dosFiles, const std::string& folder)
      : inFolder(folder.empty() ? nullptr : dosFiles.fromFolder(folder)), files(inFolder ? *inFolder : dosFiles) {}

  std::unique_ptr<FileSystem> inFolder;  // none when the files given serve
  FileSystem& files;
};

SourceLoad readBatchProgram(HostFiles& hostFiles, const std::string& file) {
  HostFileRead read = hostFiles.readStart(file, kBatchProgramLimit);
  SourceLoad load;
  if (read.failure != FailureCode::kNone) {
    load = refused(std::string(kProgram) + hostFileMessage(HostFileUse::kRead, file, read.failure) + "\n");
  } else {
    load.source = BatchSource{std::move(read.bytes), file, read.size, hostFiles.identify(file)};
  }
  load.file.hostPath = file;
  return load;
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
  const TolvaName name = tolvaNameOf(file);
  const DescriptionFiles found(dosFiles, name.folder);
  const std::string folder = found.inFolder ? name.folder : std::string();
  CompiledDescription compiled = compileDescription(found.files, found.inFolder ? name.name : file, kBatchProgramLimit);
  const std::optional<FileIdentity> input = found.files.identify(compiled.descriptionPath);
  const SourceFile read{{}, folder, compiled.descriptionPath};
  SourceLoad load = fromCompiled(std::move(compiled), file, folder);
  if (load.source) load.source->input = input;
  load.file = read;
  return load;
}

std::optional<FileVersion> versionOfSourceFile(HostFiles& hostFiles, FileSystem& dosFiles, const SourceFile& file) {
  if (!file.hostPath.empty()) return hostFiles.versionOf(file.hostPath);
  if (file.dosPath.empty()) return std::nullopt;
  // The DOS files have no look at a file but through it open: it is opened
  // and let go at once, and never read.
  const DescriptionFiles found(dosFiles, file.dosFolder);
  const Opened<InputFile> opened = found.files.openForReading(file.dosPath);
  if (!opened.file) return std::nullopt;
  const VersionResult version = opened.file->version();
  if (version.failure != FailureCode::kNone) return std::nullopt;
  return version.version;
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
  SourceLoad load = fromCompiled(compileDescription(memory, "menu.mnu", kBatchProgramLimit), hostPath, {}, hostPath);
  load.file.hostPath = hostPath;
  if (load.source) {
    load.source->path = hostPath.substr(0, hostPath.size() - 4) + ".btm";
    load.source->input = hostFiles.identify(hostPath);
    load.source->description->path = hostPath;
  }
  return load;
}

}  // namespace tolva::preview
