// The console of a POSIX host: standard input and standard output, with a
// small line editor of its own when standard input is a terminal.
#pragma once

#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/terminal_mode.h"

namespace tolva {

class PosixConsole final : public Console {
 public:
  PosixConsole();

  bool inputIsConsole() const override { return inputIsTerminal_; }
  bool outputIsConsole() const override { return outputIsTerminal_; }
  FailureCode setColours(int foreground, int background, int border) override;
  FailureCode write(std::string_view text) override;
  LineRead readLine(std::size_t maxBytes) override;
  void pause() override;
  void waitForKey() override;

 private:
  LineRead editLine(std::size_t maxBytes);
  LineRead readRedirectedLine(std::size_t maxBytes);
  // Next byte of redirected input: -1 at its end, -2 on a failure.
  int nextInputByte();
  void swallowEscapeSequence();

  bool inputIsTerminal_;
  bool outputIsTerminal_;
  std::string input_;          // redirected input read ahead
  std::size_t inputPos_ = 0;
  bool inputEnded_ = false;
  int inputError_ = 0;
  bool skipLineFeed_ = false;  // a line ended at a CR; an LF after it belongs to it
  // Held from the pause to the end of the key wait, so that keys pressed in
  // the pause are not echoed either.
  std::optional<RawTerminalMode> keyWaitMode_;
};

}  // namespace tolva
