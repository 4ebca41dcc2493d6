// Files by host path, for tools beside the compiler that read a batch
// program or write a page as they are, without DOS name rules. Refusals come
// back as the failure codes every other file operation uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure_code.h"
#include "platform/file_system.h"

namespace tolva {

// The start of a file, and how large the whole of it is.
struct HostFileRead {
  std::string bytes;       // the first bytes of the file, no more than were asked for
  std::uint64_t size = 0;  // the whole file's size in bytes
  FailureCode failure = FailureCode::kNone;

  // Whether bytes holds all of the file.
  bool whole() const { return bytes.size() == size; }
};

// What a host path leads to.
struct HostEntry {
  enum class Kind { kNothing, kFile, kFolder, kOther };
  Kind kind = Kind::kNothing;
  std::string path;  // the host path found (for a folder's entry, with the name as the host spells it)
};

class HostFiles {
 public:
  virtual ~HostFiles() = default;
  // Reads at most limit bytes from the start of a regular file, and its
  // size. Anything else (a folder, a pipe, a device) is refused with
  // kPathFileAccessError at once, never waited for.
  virtual HostFileRead readStart(const std::string& path, std::size_t limit) = 0;
  // Opens a regular file to be read by position, refused as readStart
  // refuses; its size is that of its version.
  virtual Opened<InputFile> openForReading(const std::string& path) = 0;
  // Creates the file or replaces it in one step, as the batch program is
  // replaced (OutputFile): the file is at every moment the old one or all
  // of bytes, and an existing file keeps its permission bits and is refused
  // when read-only. kNone on success.
  virtual FailureCode writeWhole(const std::string& path, std::string_view bytes) = 0;
  // The same replacement written piece by piece: nothing is replaced until
  // commit(), and an output destroyed uncommitted leaves the file as it was.
  virtual Opened<OutputFile> createForWriting(const std::string& path) = 0;
  // The identity of the existing file path leads to; empty when none.
  virtual std::optional<FileIdentity> identify(const std::string& path) = 0;
  // The version of the regular file path leads to (its size, and the marks
  // the host changes when it is written or replaced: FileVersion), asked of
  // the host without opening the file to read it, so that no program is
  // kept from writing or replacing it meanwhile; empty when there is none,
  // or it is no regular file.
  virtual std::optional<FileVersion> versionOf(const std::string& path) = 0;
  // The absolute path that path leads to, every link followed, and what is
  // there; kNothing when nothing is.
  virtual HostEntry locate(const std::string& path) = 0;
  // The entry of the host folder whose name matches name as DOS matches
  // names: an exact match first, else one that differs only in the case of
  // A-Z (the first in byte order when several do).
  virtual HostEntry findEntry(const std::string& folder, std::string_view name) = 0;
  // The names of the entries of a host folder as the host spells them ("."
  // and ".." left out), in no set order; none when it is no folder. A
  // caller that looks up many names in one folder reads them once.
  virtual std::vector<std::string> folderNames(const std::string& folder) = 0;
};

// What readStart gives, from a file opened for reading: at most limit bytes
// from its start, and its size.
HostFileRead readStartOf(InputFile& file, std::size_t limit);

}  // namespace tolva
