#include "preview/batch/dos_internal_commands.h"

#include <algorithm>
#include <iterator>

namespace tolva::preview {
namespace {

// 4DOS's own commands, those of a DOS prompt (cd, copy, del, dir, pause,
// type, ...) and its batch language (call, iff, inkey, quit, ...), with the
// short and long forms of a name (md and mkdir), in byte order.
constexpr std::string_view kInternalCommands[] = {
    "?",        "alias",    "attrib",    "beep",      "break",     "call",     "cancel",   "case",
    "cd",       "cdd",      "chcp",      "chdir",     "cls",       "color",    "copy",     "ctty",
    "date",     "default",  "del",       "delay",     "describe",  "dir",      "dirhistory", "dirs",
    "do",       "drawbox",  "drawhline", "drawvline", "echo",      "echoerr",  "echos",    "echoserr",
    "else",     "elseiff",  "enddo",     "endiff",    "endlocal",  "endswitch", "endtext", "erase",
    "eset",     "except",   "exit",      "ffind",     "for",       "free",     "function", "global",
    "gosub",    "goto",     "help",      "history",   "if",        "iff",      "inkey",    "input",
    "iterate",  "keybd",    "keystack",  "leave",     "lh",        "list",     "loadbtm",  "loadhigh",
    "lock",     "log",      "md",        "memory",    "mkdir",     "move",     "on",       "option",
    "path",     "pause",    "popd",      "prompt",    "pushd",     "quit",     "rd",       "reboot",
    "rem",      "ren",      "rename",    "return",    "rmdir",     "screen",   "scrput",   "select",
    "set",      "setdos",   "setlocal",  "shift",     "swapping",  "switch",   "tee",      "text",
    "time",     "timer",    "touch",     "tree",      "truename",  "type",     "unalias",  "unfunction",
    "unlock",   "unset",    "ver",       "verify",    "vol",       "vscrput",  "which",    "y",
};

static_assert(std::is_sorted(std::begin(kInternalCommands), std::end(kInternalCommands)));

}  // namespace

bool is4DosInternalCommand(std::string_view name) {
  return std::binary_search(std::begin(kInternalCommands), std::end(kInternalCommands), name);
}

}  // namespace tolva::preview
