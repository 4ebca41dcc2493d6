// The pieces of the POSIX host, each made in its own file; only the host's
// factory (posix_host_platform.cc) puts them together.
#pragma once

#include <memory>

#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/host_files.h"
#include "platform/raw_keyboard.h"

namespace tolva {

std::unique_ptr<Console> makePosixConsole();
std::unique_ptr<FileSystem> makePosixFileSystem();
std::unique_ptr<HostFiles> makePosixHostFiles();
// The keys of the terminal on standard input; null when raw mode cannot be had.
std::unique_ptr<RawKeyboard> makePosixRawKeyboard();

}  // namespace tolva
