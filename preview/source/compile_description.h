// Compiles a menu description in memory, by the very run tolva makes, and
// keeps the batch program instead of writing it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "preview/source/cut_texts.h"
#include "preview/source/description_lines.h"
#include "run/run_context.h"

namespace tolva::preview {

struct CompiledDescription {
  enum class Outcome {
    kCompiled,   // batchProgram holds the program tolva would write
    kFailed,     // tolva ends with a failure; report holds what it prints
    kNotFound,   // no description of that name: tolva would prompt for one
    kNothing     // tolva ends without writing a program (the name NUL)
  };
  Outcome outcome = Outcome::kNothing;
  std::string descriptionPath;  // the description tolva read, as tolva names it
  std::string batchPath;        // the path tolva would write, as tolva derives it
  std::string batchProgram;     // its first bytes, at most the bound
  std::uint64_t batchSize = 0;  // the whole program's size
  std::string report;           // tolva's console text after its banner
  // When failed: the failure tolva ended with, where it arose, and the
  // paths tolva derived (the one it could not open among them).
  FailureCode failure = FailureCode::kNone;
  Site failureSite = Site::kStop;
  RunState paths;
  std::int64_t lineCount = 0;   // when failed: the lines tolva reads in the description
  // When tolva read a description: its lines as tolva reads them, kept
  // short (see description_lines.h).
  std::vector<DescriptionLine> descriptionLines;
  std::vector<CutText> cutTexts;  // when compiled: the shown texts tolva cut
};

// name is taken as tolva takes its command line; the program kept is cut
// to bound bytes.
CompiledDescription compileDescription(FileSystem& files, std::string_view name, std::size_t bound);

}  // namespace tolva::preview
