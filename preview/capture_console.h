// A console that keeps what a compile run prints and has no one to answer
// its prompt: the first prompt is noted and meets the end of input.
#pragma once

#include <string>

#include "platform/console.h"

namespace tolva::preview {

class CaptureConsole final : public Console {
 public:
  std::string output;
  bool prompted = false;

  bool inputIsConsole() const override { return false; }
  bool outputIsConsole() const override { return false; }
  FailureCode setColours(int, int, int) override { return FailureCode::kNone; }
  FailureCode write(std::string_view text) override {
    output += text;
    return FailureCode::kNone;
  }
  LineRead readLine(std::size_t) override {
    prompted = true;
    return {LineRead::Status::kEnd, {}, {}};
  }
  void pause() override {}
  void waitForKey() override {}
};

}  // namespace tolva::preview
