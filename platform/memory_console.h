// A console in memory: it keeps what a run prints and has no one to answer
// its prompt, so the first prompt is noted and meets the end of input. The
// preview compiles on it, and it is the browser build's console.
#pragma once

#include <string>

#include "platform/console.h"

namespace tolva {

class MemoryConsole final : public Console {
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

}  // namespace tolva
