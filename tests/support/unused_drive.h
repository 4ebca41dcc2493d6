// A drive letter for the Windows tests that names no drive on this machine.
#pragma once

#include <windows.h>

#include <string>

namespace tolva::testing {

// The first of Q: to Y: that the machine has no drive for, as "q:"; empty
// when it has them all.
inline std::string unusedDrive() {
  const DWORD drives = ::GetLogicalDrives();
  for (char letter = 'Q'; letter <= 'Y'; ++letter) {
    if ((drives & (1u << (letter - 'A'))) == 0) return std::string(1, letter) + ":";
  }
  return {};
}

}  // namespace tolva::testing
