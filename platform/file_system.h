// The file operations a run needs, behind an interface that tests replace
// with an in-memory fake. Paths are DOS paths as the program holds them:
// "\" and "/" both separate components, names resolve without regard to the
// case of A-Z, and every refusal comes back as a failure code.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "platform/failure_code.h"

namespace tolva {

// Bytes read by one call, or the failure that stopped it.
struct ReadResult {
  std::size_t count = 0;  // 0 with no failure: the physical end of the file
  FailureCode failure = FailureCode::kNone;
};

// A file open for reading, read strictly forward. Destroying it closes it.
class InputFile {
 public:
  virtual ~InputFile() = default;
  // Reads up to buffer.size() bytes; one call is at most one system call.
  virtual ReadResult read(std::span<char> buffer) = 0;
};

// A batch program being written. Nothing is visible under its name until
// commit() succeeds; destroying it uncommitted leaves any earlier file of that
// name as it was and removes what was written.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Appends bytes; they may be buffered until commit().
  virtual FailureCode write(std::string_view bytes) = 0;
  // Writes out what is buffered, closes the file and puts it in place of the
  // target. After a failure the target is unchanged.
  virtual FailureCode commit() = 0;
};

template <class File>
struct Opened {
  std::unique_ptr<File> file;  // null when failure is set
  FailureCode failure = FailureCode::kNone;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens an existing regular file for reading.
  virtual Opened<InputFile> openForReading(std::string_view dosPath) = 0;
  // Starts a new file that will replace the one of that name, if any.
  // Refused with kFileAlreadyOpen when the path names a file open for reading.
  virtual Opened<OutputFile> createForWriting(std::string_view dosPath) = 0;
};

}  // namespace tolva
