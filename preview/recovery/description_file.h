// A description made of lines whose texts lie in a batch program, read as
// a file: tolva's own run reads it from the program's bytes, and it is
// written out or compared from there, so that no text is held whole.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/file_system.h"
#include "platform/positioned_input_file.h"
#include "preview/recovery/program_bytes.h"
#include "preview/recovery/recovered_texts.h"

namespace tolva::preview {

class DescriptionFile final : public PositionedInputFile {
 public:
  // The program stays open and unchanged while this is read.
  DescriptionFile(ProgramBytes& program, std::vector<RecoveredLine> lines);

  std::uint64_t size() const { return starts_.back(); }
  // Hands over bytes of one line at most.
  ReadResult readAt(std::uint64_t offset, std::span<char> buffer) override;
  // The file's bytes never change, so its version does not either.
  VersionResult version() override { return {{size(), {}}, FailureCode::kNone}; }
  // The one description there is.
  FileIdentity identity() const override { return {}; }

 private:
  ProgramBytes& program_;
  std::vector<RecoveredLine> lines_;
  std::vector<std::uint64_t> starts_;  // where each line starts, and the size last
};

}  // namespace tolva::preview
