// The pieces of the POSIX host, each made in its own file; only the host's
// factory (posix_host_platform.cc) puts them together.
#pragma once

#include <memory>

#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/host_files.h"

namespace tolva {

std::unique_ptr<Console> makePosixConsole();
std::unique_ptr<FileSystem> makePosixFileSystem();
std::unique_ptr<HostFiles> makePosixHostFiles();

}  // namespace tolva
