// Key presses read straight from a terminal, for a program that answers each
// key itself: the terminal is raw (no line editing, no echo, no signals from
// the keyboard) while the keyboard lives, and its own settings come back when
// the keyboard is destroyed, when a signal ends the program, and around a
// stop by job control, as at tolva's prompt.
#pragma once

#include <optional>
#include <string>

#include "platform/terminal_size.h"

namespace tolva {

class RawKeyboard {
 public:
  virtual ~RawKeyboard() = default;
  // Waits for a key and returns every byte the terminal has sent so far
  // (one key, or the start of one, or several); nothing at the end of input
  // (the terminal hung up) or on a failure. Empty when the program was
  // stopped by job control and continued meanwhile, or the terminal's size
  // changed, so that the caller can draw its screen again.
  virtual std::optional<std::string> read() = 0;
  // Whether more input arrives within the short time the bytes of one key
  // take to come (the wait the prompt's editor makes too): how the start of
  // a key's sequence (ESC [ A) is told from a lone Esc. A keyboard that
  // reads whole keys (the Windows console's key events) returns one key per
  // read, and no more of it ever comes.
  virtual bool moreOfTheKeyComes() = 0;
  // Whether read() has something within the time (a key, the end of input,
  // or a change it answers with nothing); true at once when it has. For a
  // program that does other work between keys, such as watching files.
  virtual bool keyWithin(int milliseconds) = 0;
  virtual TerminalSize size() = 0;
};

}  // namespace tolva
