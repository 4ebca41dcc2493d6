// The batch program a preview runs: a .btm read as it is, or the program
// tolva writes from a description, compiled in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/host_files.h"
#include "preview/source/cut_texts.h"
#include "preview/source/description_lines.h"

namespace tolva::preview {

struct BatchSource {
  std::string program;  // at most the first kBatchProgramLimit bytes
  std::string path;     // the program's path, read or as tolva would write it
  std::uint64_t size = 0;  // the whole program's size
  std::optional<FileIdentity> input;  // the file previewed: the program or its description
  std::vector<CutText> cutTexts{};    // of a description: the shown texts tolva cut
  std::string descriptionPath{};      // of a description; empty for a batch program given as such
  std::vector<DescriptionLine> descriptionLines{};

  bool fromDescription() const { return !descriptionPath.empty(); }
  // The file whose lines the warnings name: the description, else the program.
  const std::string& warnedFile() const { return fromDescription() ? descriptionPath : path; }
};

struct SourceLoad {
  std::optional<BatchSource> source;
  std::string refusal;  // what to print when there is no source, each line ended
};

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
