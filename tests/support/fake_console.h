// A scripted console for tests: lines to hand out, every byte written kept.
#pragma once

#include <deque>
#include <string>

#include "platform/console.h"

namespace tolva::testing {

class FakeConsole final : public Console {
 public:
  bool inputTerminal = false;
  bool outputTerminal = false;
  std::deque<LineRead> script;  // what readLine hands out; then the end of input
  std::string output;           // everything written, echo included
  int colourSets = 0;
  int pauses = 0;
  int keyWaits = 0;
  // Write number failingWrite (from 1) fails with writeFailure, and so does
  // every later one when keepFailing is set.
  int failingWrite = 0;
  bool keepFailing = false;
  FailureCode writeFailure = FailureCode::kDeviceIoError;

  void typeLine(std::string text) { script.push_back({LineRead::Status::kLine, std::move(text), {}}); }
  void typeBreak() { script.push_back({LineRead::Status::kBreak, {}, {}}); }

  bool inputIsConsole() const override { return inputTerminal; }
  bool outputIsConsole() const override { return outputTerminal; }
  FailureCode setColours(int, int, int) override {
    ++colourSets;
    return FailureCode::kNone;
  }
  FailureCode write(std::string_view text) override {
    ++writes_;
    if (failingWrite != 0 && (writes_ == failingWrite || (keepFailing && writes_ > failingWrite))) {
      return writeFailure;
    }
    output += text;
    return FailureCode::kNone;
  }
  LineRead readLine(std::size_t maxBytes) override {
    if (script.empty()) return {LineRead::Status::kEnd, {}, {}};
    LineRead line = std::move(script.front());
    script.pop_front();
    if (line.status == LineRead::Status::kLine) {
      if (line.text.size() > maxBytes) line.text.resize(maxBytes);
      output += line.text + "\n";
    }
    return line;
  }
  void pause() override { ++pauses; }
  void waitForKey() override { ++keyWaits; }

 private:
  int writes_ = 0;
};

}  // namespace tolva::testing
