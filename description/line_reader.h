// Reads the open description (file number 1) line by line, through a buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "description/block_scan.h"
#include "description/menu_description.h"
#include "run/failure_site.h"
#include "run/run_context.h"

namespace tolva {

// Line ends and the end of the file as a description has them: a carriage
// return ends a line, and a line feed right after it belongs to that line
// end; a lone carriage return ends a line too, the byte after it beginning
// the next. Any other line feed is an ordinary character, and a carriage
// return right after such a line feed is one as well. NUL bytes are dropped.
// The file ends at its physical end or at its first Ctrl-Z; a last line
// without a line end is a line. Lines are taken without the blanks (byte 32,
// nothing else) at their start and end, and have no length limit.
//
// The reader works on run.description as it finds it at every read, from
// the start of the file (it counts the bytes it has read to know where a
// line lies). Reading
// when file number 1 is not open raises 52, reading at the end raises 62,
// and a refused read raises its code; all of them at the site given.
class LineReader {
 public:
  LineReader(RunContext& run, Site site);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // True when no byte is left before the physical end or the next is Ctrl-Z.
  bool atEnd();

  // The next line, trimmed: held when it is at most `holdAtMost` bytes long,
  // else known by where its bytes lie in the file. Memory does not grow with
  // the line.
  LineText readLineText(std::size_t holdAtMost);

  // Reads the next line but keeps only its first `keep` bytes after the
  // leading blanks (and none of its trailing blanks) in `kept`; returns the
  // length of the whole trimmed line.
  std::int64_t readTrimmedLine(std::size_t keep, std::string& kept);

  // How a line lies in the file: where its kept bytes begin and how it ends.
  enum class LineEnd : std::uint8_t { kCrLf, kCr, kEndOfFile };
  struct LineShape {
    std::int64_t length = 0;        // the trimmed line's length
    std::int64_t leadingBytes = 0;  // the blanks and NULs before its first kept byte
    LineEnd end = LineEnd::kEndOfFile;
  };
  // readTrimmedLine, telling the line's shape too (for messages that point
  // into a line; slower, so never used by a run).
  LineShape readShapedLine(std::size_t keep, std::string& kept);

  // Reads past the next line, keeping nothing of it.
  void skipLine();

  // What scanToEnd saw.
  struct Scan {
    std::int64_t lines = 0;  // lines read
    bool tooLong = false;    // it stopped right after a measured line longer than allowed
  };
  // Reads lines to the end of the file, keeping none, and measures lines
  // number first, first + stride, ... (counted from 1 by this call); stops
  // right after the first of them whose trimmed length exceeds `longest`.
  Scan scanToEnd(std::int64_t first, std::int64_t stride, std::int64_t longest);

  // The instructions scanToEnd takes plain lines in blocks with; the fastest
  // this processor runs unless set. `kind` must be available.
  void useBlockScan(BlockScanKind kind) { blockScan_ = kind; }

  // Bytes asked for per read: few system calls, and a buffer that stays in
  // the processor's second-level cache.
  static constexpr std::size_t kBufferBytes = 256 * 1024;

 private:
  template <class Sink>
  void scanLine(Sink& sink);
  // Reads the next bytes into the buffer. A Ctrl-Z among them ends the file
  // there; in the counting scan (lateCut_) it is looked for only in the
  // bytes the general rules take (stopAtCtrlZ), as the blocks stop at one.
  bool refill();
  // Ends the bytes read at their first Ctrl-Z from pos_ on.
  void cutAtCtrlZ();
  // The first Ctrl-Z before `to` from pos_ on, where the bytes read are then
  // cut, or `to` when there is none.
  const char* stopAtCtrlZ(const char* to);
  std::uint64_t offset() const { return bufferStart_ + static_cast<std::uint64_t>(pos_ - buffer_); }
  bool startLine();
  const char* findCarriageReturn(const char* from);
  void passLineFeedAfterReturn();

  RunContext& run_;
  Site site_;
  // The buffer starts on a cache line: the system's copy into a buffer that
  // starts 8 or 16 bytes past one runs several times slower.
  struct alignas(64) CacheLine {
    char bytes[64];
  };
  std::unique_ptr<CacheLine[]> storage_;
  char* buffer_;
  std::uint64_t bufferStart_ = 0;  // where in the file buffer_[0] was read from
  std::uint64_t nextRead_ = 0;     // where the next read begins
  const char* pos_ = nullptr;  // next byte not yet taken
  const char* end_ = nullptr;  // end of the bytes read, or the Ctrl-Z among them once cut there
  bool ended_ = false;         // nothing more will be read from the file
  bool lateCut_ = false;       // a refill leaves the search for a Ctrl-Z to stopAtCtrlZ
  bool cutPending_ = false;    // the bytes from pos_ on may hold a Ctrl-Z not looked for yet
  // The carriage returns among the 64 bytes from block_ (fewer at end_), one
  // bit each: short lines are found without a call per line.
  const char* block_ = nullptr;
  std::uint64_t returns_ = 0;
  BlockScanKind blockScan_ = fastestBlockScan();
};

}  // namespace tolva
