// The bytes a terminal sends for a key (xterm, VT220, rxvt and the Linux
// console: "ESC [ A", "ESC O P", "ESC [ 1 5 ~", "ESC [ 1 ; 5 A"), read as the
// key of a PC keyboard that it stands for and so as the value 4DOS's INKEY
// stores for it. The names go through the preview's one key table
// (key_names.h): the terminal's Up is the key called "Up", stored "@72".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tolva::preview {

// The key that leaves the live preview: Ctrl-Space (Ctrl-@ on some
// terminals), which sends a NUL byte. INKEY stores no value for it, so no
// menu can bind it.
inline constexpr std::string_view kLeaveKeyName = "Ctrl-Space";

struct TerminalKey {
  enum class Kind {
    kKey,      // stored holds what INKEY stores for it
    kLeave,    // the key that leaves the live preview
    kNoPcKey   // a key the PC keyboard has not (F13, a keypad's Begin, ...)
  };
  Kind kind = Kind::kKey;
  std::string stored;
  std::size_t length = 0;  // how many bytes the key took
};

// The first key of bytes (not empty). moreMayCome says that further bytes
// may still arrive: the start of a longer sequence (a lone ESC, "ESC [ 1",
// the first byte of a UTF-8 character) then gives nothing, so that the
// caller reads on; without it, a lone ESC is Esc.
std::optional<TerminalKey> firstTerminalKey(std::string_view bytes, bool moreMayCome);

// The bytes of a key as a reader can tell them: "ESC [ 2 9 ~".
std::string spelledBytes(std::string_view bytes);

}  // namespace tolva::preview
