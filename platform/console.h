// The console of a run: colours, text out, an edited line in, and the wait
// for one key. Tests replace it with a scripted fake.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/failure_code.h"

namespace tolva {

// What a line read at the prompt ended with.
struct LineRead {
  enum class Status {
    kLine,   // text holds the line, without its line end
    kBreak,  // Ctrl-C was typed; pending input is already discarded
    kEnd,    // no more input before any byte of a line
    kFailed  // failure holds the code
  };
  Status status = Status::kLine;
  std::string text;
  FailureCode failure = FailureCode::kNone;
};

class Console {
 public:
  virtual ~Console() = default;
  // Whether standard input / standard output is a terminal; fixed at start.
  virtual bool inputIsConsole() const = 0;
  virtual bool outputIsConsole() const = 0;
  // Colours from the 16-colour PC palette; shown only on a terminal.
  virtual FailureCode setColours(int foreground, int background, int border) = 0;
  // Writes text as it stands; "\n" is the line end.
  virtual FailureCode write(std::string_view text) = 0;
  // Reads one line of at most maxBytes bytes, echoing it as typed.
  virtual LineRead readLine(std::size_t maxBytes) = 0;
  // The short fixed pause before the key wait.
  virtual void pause() = 0;
  // Discards keys already pressed, then waits for one key without echo.
  virtual void waitForKey() = 0;
};

}  // namespace tolva
