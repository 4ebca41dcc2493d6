/*
 * Turns a file name into either a batch program to preview or a refusal with its texts. A .btm is
 * read as it is; another name goes through the description compiler, on the DOS file system or,
 * for a description given by host path, on a one-file disk in memory. Both compiled routes end in
 * one function that maps the compiler's outcome to a result. A result without a source carries a
 * report of whole lines and a one-line summary.
 */
#include "preview/batch_source.h"

#include "platform/ascii_text.h"
#include "platform/memory_file_system.h"
#include "preview/batch_program_limit.h"
#include "preview/compile_description.h"
#include "preview/description_warnings.h"
#include "preview/host_file_message.h"

namespace tolva::preview {
namespace {

constexpr std::string_view kProgram = "tolva-preview: ";
// A description found beside a sub-menu is read whole to be compiled in
// memory: far more than any menu takes.
constexpr std::size_t kLargestDescription = 16 * 1024 * 1024;

SourceLoad refused(std::string report, std::string summary) {
  return SourceLoad{std::nullopt, std::move(report), std::move(summary)};
}

// The first line of tolva's report that says something.
std::string firstTextLine(std::string_view report) {
  // The searched end is capped at the text's size, so a last line without a newline still counts
  // and the removal never runs past the end. With "\nbad\n" the first pass finds an empty line and
  // drops one byte, and the second returns "bad".
  while (!report.empty()) {
    const std::size_t end = std::min(report.find('\n'), report.size());
    const std::string_view line = trimmedOfBlanks(report.substr(0, end));
    if (!line.empty()) return std::string(line);
    report.remove_prefix(std::min(end + 1, report.size()));
  }
  return "tolva refuses the description";
}

// descriptionPath is the description's path as the user knows it.
SourceLoad fromCompiled(CompiledDescription compiled, const std::string& file,
                        const std::optional<FileIdentity>& input, const std::string& descriptionPath) {
  switch (compiled.outcome) {
    case CompiledDescription::Outcome::kCompiled:
      return SourceLoad{BatchSource{std::move(compiled.batchProgram), compiled.batchPath, compiled.batchSize, input,
                                    std::move(compiled.cutTexts), descriptionPath,
                                    std::move(compiled.descriptionLines)},
                        {},
                        {}};
    case CompiledDescription::Outcome::kFailed: {
      // The summary is built first because the next statement moves the report away.
      std::string summary = file + ": " + firstTextLine(compiled.report);
      std::string report = std::move(compiled.report);
      // The hint goes into the report only; the summary stays one line.
      const std::string hint = rejectionHint(compiled.descriptionLines);
      if (!hint.empty()) report += std::string(kProgram) + hint + "\n";
      return refused(std::move(report), std::move(summary));
    }
    case CompiledDescription::Outcome::kNotFound: {
      std::string summary = "no description " + file + " (tolva would ask for another name)";
      return refused(std::string(kProgram) + summary + "\n", summary);
    }
    // Leaves the switch for the general refusal below it.
    case CompiledDescription::Outcome::kNothing:
      break;
  }
  std::string summary = "tolva writes no batch program for " + file;
  return refused(std::string(kProgram) + summary + "\n", summary);
}

// The folder part of a host path, with its separator; "" for none.
std::string_view folderOf(std::string_view path) {
  // The slash is kept, so the folder's length is also where the file name starts: "menus/main.txt"
  // gives "menus/".
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

}  // namespace

bool namesBatchProgram(std::string_view file) {
  // The length is tested first, since size() - 4 would wrap round for a shorter name.
  return file.size() >= 4 && equalIgnoringCase(file.substr(file.size() - 4), ".btm");
}

SourceLoad loadBatchSource(HostFiles& hostFiles, FileSystem& dosFiles, const std::string& file) {
  if (namesBatchProgram(file)) {
    HostFileRead read = hostFiles.readStart(file, kBatchProgramLimit);
    if (read.failure != FailureCode::kNone) {
      std::string summary = hostFileMessage(HostFileUse::kRead, file, read.failure);
      return refused(std::string(kProgram) + summary + "\n", summary);
    }
    // The bytes may stop at the limit while size tells the whole length. The empty descriptionPath
    // marks a program that was given as such.
    return SourceLoad{BatchSource{std::move(read.bytes), file, read.size, hostFiles.identify(file), {}, {}, {}}, {}, {}};
  }
  CompiledDescription compiled = compileDescription(dosFiles, file, kBatchProgramLimit);
  // The identity is taken from the path the compiler reports, which need not be spelled like the
  // argument.
  const std::optional<FileIdentity> input =
      compiled.outcome == CompiledDescription::Outcome::kCompiled ? dosFiles.identify(compiled.descriptionPath)
                                                                 : std::nullopt;
  // A copy, because the call below moves compiled and a reference into it could find the string
  // already emptied.
  const std::string descriptionPath = compiled.descriptionPath;
  return fromCompiled(std::move(compiled), file, input, descriptionPath);
}

SourceLoad compileDescriptionAt(HostFiles& hostFiles, const std::string& hostPath) {
  HostFileRead read = hostFiles.readStart(hostPath, kLargestDescription);
  if (read.failure != FailureCode::kNone) {
    std::string summary = hostFileMessage(HostFileUse::kRead, hostPath, read.failure);
    return refused(std::string(kProgram) + summary + "\n", summary);
  }
  // A description cut at the limit is refused, as compiling only its start would preview a
  // different menu.
  if (!read.whole()) {
    std::string summary = hostPath + " is " + std::to_string(read.size) + " bytes, more than the " +
                          std::to_string(kLargestDescription) + " the preview compiles in memory";
    return refused(std::string(kProgram) + summary + "\n", summary);
  }
  // On a disk of its own, under its own name, so that tolva reads it and
  // nothing else, whatever folder it is in.
  const std::string_view folder = folderOf(hostPath);
  // The same lower-case name is the key on the disk and the argument to the compiler:
  // "menus/MAIN.TXT" becomes "main.txt".
  const std::string name = lowerCased(std::string_view(hostPath).substr(folder.size()));
  MemoryFileSystem disk;
  disk.files[name] = std::move(read.bytes);
  CompiledDescription compiled = compileDescription(disk, name, kBatchProgramLimit);
  // The compiler saw no folder, so the host folder is put back before its batch path.
  if (compiled.outcome == CompiledDescription::Outcome::kCompiled) compiled.batchPath = std::string(folder) + compiled.batchPath;
  // Identity and description path come from the host file, not from the temporary disk.
  return fromCompiled(std::move(compiled), hostPath, hostFiles.identify(hostPath), hostPath);
}

}  // namespace tolva::preview
