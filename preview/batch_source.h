// The batch program a preview runs: a .btm read as it is, or the program
// tolva writes from a description, compiled in memory; and why there is
// none when it cannot be had.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/host_files.h"
#include "preview/cut_texts.h"
#include "preview/description_lines.h"

namespace tolva::preview {

// The batch program to run and the name 4DOS knows it by.
struct BatchSource {
  std::string program;  // at most the first kBatchProgramLimit bytes
  std::string path;     // the host path of the program, read or as tolva would write it
  std::uint64_t size = 0;  // the whole program's size
  std::optional<FileIdentity> input;  // the file previewed: the program or its description
  std::vector<CutText> cutTexts;      // of a description: the shown texts tolva cut
  std::string descriptionPath;        // of a description; empty for a batch program given as such
  std::vector<DescriptionLine> descriptionLines;
};

struct SourceLoad {
  std::optional<BatchSource> source;
  // Without a source: what to print on standard error (one or more whole
  // lines), and the same in one line.
  std::string report;
  std::string summary;
};

// Whether FILE names a batch program (.btm, any case) rather than a description.
bool namesBatchProgram(std::string_view file);

// FILE as the command line gives it: a .btm by host path, anything else a
// description, taken as tolva takes its command line.
SourceLoad loadBatchSource(HostFiles& hostFiles, FileSystem& dosFiles, const std::string& file);

// The description at hostPath, read by its host path and compiled as tolva
// compiles it (nothing is written); the program is named as tolva would
// name it beside the description.
SourceLoad compileDescriptionAt(HostFiles& hostFiles, const std::string& hostPath);

}  // namespace tolva::preview
