// The bytes of a batch program, read by position: from memory, or from an
// open file through one window of fixed size, so that reading a program of
// any size holds no more than that window. Texts found in it are carried as
// spans of it, never copied whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/failure_code.h"
#include "platform/file_system.h"

namespace tolva::preview {

// Bytes [from, to) of a program.
struct Span {
  std::uint64_t from = 0;
  std::uint64_t to = 0;

  std::uint64_t size() const { return to - from; }
  bool empty() const { return from == to; }
};

class ProgramBytes {
 public:
  static constexpr std::uint64_t kNowhere = UINT64_MAX;
  // The most bytes one view holds.
  static constexpr std::size_t kWindow = 256 * 1024;

  // Bytes held by the caller, who keeps them while this reads them.
  explicit ProgramBytes(std::string_view bytes);
  // The first `size` bytes of an open file, read by position; the caller
  // keeps the file open while this reads it.
  ProgramBytes(InputFile& file, std::uint64_t size);

  std::uint64_t size() const { return size_; }
  // Up to `length` bytes from `at` (fewer at the end, none past it, at most
  // kWindow); valid until the next call.
  std::string_view view(std::uint64_t at, std::size_t length);
  // A copy of bytes [from, to), for texts known to be short.
  std::string text(Span span);
  bool startsWith(std::uint64_t at, std::string_view piece);
  // Where piece first starts at or after `from` and before `before`
  // (kNowhere for no bound), else kNowhere. piece is short (under kWindow / 2).
  std::uint64_t find(std::string_view piece, std::uint64_t from, std::uint64_t before = kNowhere);
  // The first byte of [from, to) that is one of `bytes`, else kNowhere.
  std::uint64_t findAny(std::string_view bytes, std::uint64_t from, std::uint64_t to);
  // The last byte of [from, to) other than `byte`, else kNowhere.
  std::uint64_t findLastOther(char byte, std::uint64_t from, std::uint64_t to);
  // The first place of [a, a + length) and [b, b + length) where they differ
  // (an offset from a and b), or length when they are the same.
  std::uint64_t sameFor(std::uint64_t a, std::uint64_t b, std::uint64_t length);
  // How many bytes before each of a and b are the same, walking back from
  // them, at most `most`.
  std::uint64_t sameBefore(std::uint64_t a, std::uint64_t b, std::uint64_t most);
  // The last byte of [from, to) that is `byte`, else kNowhere.
  std::uint64_t findLastByte(char byte, std::uint64_t from, std::uint64_t to);
  // Where the line that holds byte `at` starts: after the last CR LF before it.
  std::uint64_t lineStart(std::uint64_t at);
  // The number of CR LF pairs wholly in [0, to).
  std::uint64_t lineEndsBefore(std::uint64_t to);
  bool endsWithLineEnd();

  // The first read that failed (or found the file shorter than its size);
  // from then on no byte is seen past the failed place.
  FailureCode failure() const { return failure_; }

 private:
  // The bytes from `at` to the end of what is at hand (held, or in the
  // window), at least atLeast of them unless the program ends sooner.
  std::string_view available(std::uint64_t at, std::size_t atLeast);
  // Makes the window hold bytes from `at` on, as many as the file has up
  // to kWindow.
  void fill(std::uint64_t at);
  // The last place in [from, to) that `findIn` finds, walking back a window
  // at a time; findIn gives the place in a part it is handed, or npos.
  template <class FindIn>
  std::uint64_t findLast(std::uint64_t from, std::uint64_t to, FindIn findIn);

  std::string_view held_;
  InputFile* file_ = nullptr;
  std::uint64_t size_ = 0;
  std::unique_ptr<char[]> window_;
  std::uint64_t windowAt_ = 0;
  std::size_t windowLength_ = 0;
  FailureCode failure_ = FailureCode::kNone;
};

}  // namespace tolva::preview
