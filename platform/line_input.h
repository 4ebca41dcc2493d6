// How a console line is read, whatever the host: the prompt's line editor
// for keys typed on a console, and the line rules for redirected input. Each
// host only turns its own input into keys or bytes and shows the echo.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/console.h"

namespace tolva {

// One key press as the line editor sees it.
struct EditKey {
  enum class Kind {
    kText,     // byte is the character typed
    kEnter,    // ends the line
    kErase,    // erases the last character
    kBreak,    // Ctrl-C
    kEnd,      // the end-of-input key; taken only on an empty line
    kIgnored,  // an arrow, function or other key that is not text
  };
  Kind kind = Kind::kIgnored;
  char byte = 0;
};

// What the editor writes back; a failure to show it does not stop the line.
using EchoText = std::function<void(std::string_view)>;

// Edits one line of at most maxBytes bytes: text is echoed as typed, a key
// beyond the limit beeps, Erase rubs out the last character. nextKey gives
// each key, or nothing when the input has ended.
LineRead editConsoleLine(std::size_t maxBytes, const std::function<std::optional<EditKey>()>& nextKey,
                         const EchoText& echo);

// Redirected input, read byte by byte: LF, CR LF or a lone CR ends a line,
// and what lies past maxBytes is dropped with the rest of the line.
class RedirectedLines {
 public:
  static constexpr int kEnd = -1;
  static constexpr int kFailed = -2;

  // Reads the next line; nextByte gives a byte (0-255), kEnd or kFailed. The
  // line is echoed with its line end, as a DOS console echoes redirected
  // input. On kFailed the result's failure is left for the host to fill in.
  LineRead read(std::size_t maxBytes, const std::function<int()>& nextByte,
                const std::function<FailureCode(std::string_view)>& echo);

 private:
  bool skipLineFeed_ = false;  // a line ended at a CR; an LF after it belongs to it
};

}  // namespace tolva
