// The pieces of the Windows host, each made in its own file; only the host's
// factory (win32_host_platform.cc) puts them together.
#pragma once

#include <memory>

#include "platform/cell_console.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/host_files.h"
#include "platform/raw_keyboard.h"

namespace tolva {

std::unique_ptr<Console> makeWin32Console();
// Windows names are DOS names, and a drive letter names a real drive.
std::unique_ptr<FileSystem> makeWin32FileSystem();
std::unique_ptr<HostFiles> makeWin32HostFiles();
// The console's keys on standard input; null when it is no console.
std::unique_ptr<RawKeyboard> makeWin32RawKeyboard();
// Standard output as the console's cells; null when it is no console.
std::unique_ptr<CellConsole> makeWin32CellConsole();

}  // namespace tolva
