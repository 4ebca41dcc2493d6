// Raw keyboard input on a terminal, with the terminal's own settings put back
// on every way out: the end of the scope, an exception, or a signal that ends
// the program.
#pragma once

namespace tolva {

class RawTerminalMode {
 public:
  // Switches fd (a terminal) to byte-at-a-time input without echo, signals
  // or flow control, and with output processing left on.
  explicit RawTerminalMode(int fd);
  ~RawTerminalMode();
  RawTerminalMode(const RawTerminalMode&) = delete;
  RawTerminalMode& operator=(const RawTerminalMode&) = delete;

  bool active() const { return active_; }

 private:
  bool active_ = false;
};

}  // namespace tolva
