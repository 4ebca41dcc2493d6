// The batch program a preview runs: a .btm read as it is, or the program
// tolva writes from a description, compiled in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/host_files.h"
#include "preview/batch/warning.h"
#include "preview/source/compile_description.h"
#include "preview/source/cut_texts.h"
#include "preview/source/description_lines.h"

namespace tolva::preview {

// The description a program was compiled from.
struct SourceDescription {
  std::string path;  // as the warnings name it
  std::vector<DescriptionLine> lines;
  std::vector<CutText> cutTexts;  // the shown texts tolva cut
};

struct BatchSource {
  std::string program;  // at most the first kBatchProgramLimit bytes
  std::string path;     // the program's path, read or as tolva would write it
  std::uint64_t size = 0;  // the whole program's size
  std::optional<FileIdentity> input;  // the file previewed: the program or its description
  // The description it was compiled from; none for a batch program read as
  // such. A program tolva wrote from a description is read as written from
  // one, its warnings and key table name the description's lines, and the
  // menus it starts are looked for as descriptions too.
  std::optional<SourceDescription> description{};

  bool fromDescription() const { return description.has_value(); }
  // The file whose lines the warnings name: the description, else the program.
  const std::string& warnedFile() const { return description ? description->path : path; }
};

// A compiled description as a source: its first kBatchProgramLimit bytes,
// and its description by the path tolva read it at. No input identity.
BatchSource sourceOfCompiled(CompiledDescription compiled);

// Each warning as the line that names the file its author edits and the
// line in it, "FILE:LINE: warning: ...", as compilers write them.
std::vector<std::string> warningLines(const BatchSource& source, const std::vector<Warning>& warnings);

// The file a load read (or found and refused), so that it can be looked at
// again without reading it: a batch program or a description by host path,
// or a description as tolva found it in the DOS files.
struct SourceFile {
  std::string hostPath;   // read by host path; else empty
  std::string dosFolder;  // read as tolva reads it: the host folder its DOS files start in ("" for the DOS files given)
  std::string dosPath;    // and the path tolva read there; empty when tolva found none

  bool found() const { return !hostPath.empty() || !dosPath.empty(); }
};

struct SourceLoad {
  std::optional<BatchSource> source;
  std::string refusal;  // what to print when there is no source, each line ended
  SourceFile file;      // what was read, whether or not it gave a source
};

// The version of that file now, asked of the host without reading it;
// empty when it is not there, or none was found.
std::optional<FileVersion> versionOfSourceFile(HostFiles& hostFiles, FileSystem& dosFiles, const SourceFile& file);

// The program for FILE as tolva-preview's command line names it: a name
// ending in .btm is a batch program by host path; any other is a
// description, found and compiled as tolva takes its command line.
SourceLoad loadBatchSource(HostFiles& hostFiles, FileSystem& dosFiles, const std::string& file);

// The program of a menu found on the host: a batch program, or a
// description (named .mnu, any case) compiled as tolva compiles it.
SourceLoad loadMenuAt(HostFiles& hostFiles, const std::string& hostPath);

bool namesBatchProgram(std::string_view file);
bool namesDescription(std::string_view file);

}  // namespace tolva::preview
