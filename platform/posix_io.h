// Writing on a POSIX file descriptor; for the POSIX host's own files.
#pragma once

#include <string_view>

namespace tolva {

// What writeAll returns for a write that took no byte at all.
inline constexpr int kWroteNothing = -1;

// Writes every byte to fd, going on after a partial write and after a
// signal. Returns 0 when all is written, else the errno of the write that
// failed, or kWroteNothing.
int writeAll(int fd, std::string_view bytes);

}  // namespace tolva
