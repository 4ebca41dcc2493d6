#include "description/line_reader.h"

#include <bit>
#include <cstring>
#include <span>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "description/block_scan.h"
#include "run/failure_handler.h"

namespace tolva {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kCtrlZ = 26;
constexpr char kBlank = ' ';

constexpr std::ptrdiff_t kBlockBytes = 64;
// Lines to pass before the next measured one when none is measured any more.
constexpr std::int64_t kNeverMeasured = std::int64_t{1} << 62;

#if defined(__GNUC__)
#define TOLVA_HOT_INLINE [[gnu::always_inline]] inline
#else
#define TOLVA_HOT_INLINE inline
#endif

const char* find(const char* from, const char* to, char byte) {
  const void* at = std::memchr(from, byte, static_cast<std::size_t>(to - from));
  return at == nullptr ? to : static_cast<const char*>(at);
}

// The first byte at or after `from` that is no NUL, or `to`: a run of NULs
// is passed 32 bytes at a time, not with one search for each of its bytes.
const char* pastNuls(const char* from, const char* to) {
  constexpr std::ptrdiff_t kStep = 32;
  while (to - from >= kStep) {
    std::uint64_t words[kStep / 8];
    std::memcpy(words, from, sizeof words);
    if ((words[0] | words[1] | words[2] | words[3]) != 0) break;
    from += kStep;
  }
  while (from != to && *from == '\0') ++from;
  return from;
}

// One bit for each carriage return among the `count` bytes at `from`
// (count at most 64).
std::uint64_t returnsIn(const char* from, std::ptrdiff_t count) {
  std::uint64_t bits = 0;
#if defined(__SSE2__)
  if (count == kBlockBytes) {
    const __m128i cr = _mm_set1_epi8(kCarriageReturn);
    for (int i = 0; i < 4; ++i) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * i));
      const auto found = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)));
      bits |= std::uint64_t{found} << (16 * i);
    }
    return bits;
  }
#endif
  for (std::ptrdiff_t i = 0; i < count; ++i) {
    bits |= std::uint64_t{from[i] == kCarriageReturn} << i;
  }
  return bits;
}

// Keeps the first `limit` bytes of a trimmed line.
class PrefixKeep {
 public:
  PrefixKeep(std::string& out, std::size_t limit) : out_(out), limit_(limit) { out_.clear(); }
  void append(const char* from, const char* to) {
    const std::size_t room = limit_ - out_.size();
    if (room == 0) return;
    out_.append(from, std::min(room, static_cast<std::size_t>(to - from)));
  }
  void appendBlanks(std::int64_t count) {
    const std::size_t room = limit_ - out_.size();
    if (room == 0 || count == 0) return;
    out_.append(std::min(room, static_cast<std::size_t>(count)), kBlank);
  }

 private:
  std::string& out_;
  std::size_t limit_;
};

// Holds a trimmed line while it is at most `limit` bytes long, and notes
// where its first and last kept bytes lie in the file, so that a longer one
// is known by its place alone.
class PlacingKeep {
 public:
  PlacingKeep(const char* buffer, const std::uint64_t& bufferStart, std::size_t limit)
      : buffer_(buffer), bufferStart_(bufferStart), limit_(limit) {}

  void append(const char* from, const char* to) {
    const std::uint64_t at = bufferStart_ + static_cast<std::uint64_t>(from - buffer_);
    if (!started_) {
      from_ = at;
      started_ = true;
    }
    to_ = at + static_cast<std::uint64_t>(to - from);
    if (room(static_cast<std::size_t>(to - from))) held_.append(from, to);
  }
  void appendBlanks(std::int64_t count) {
    if (room(static_cast<std::size_t>(count))) held_.append(static_cast<std::size_t>(count), kBlank);
  }

  LineText text(std::int64_t length) {
    if (holding_) return LineText(std::move(held_));
    return LineText::inDescription(from_, to_, length);
  }

 private:
  // Whether `more` bytes still fit; the first that do not end the holding.
  bool room(std::size_t more) {
    if (!holding_) return false;
    if (more <= limit_ - held_.size()) return true;
    holding_ = false;
    std::string().swap(held_);
    return false;
  }

  const char* buffer_;
  const std::uint64_t& bufferStart_;
  std::size_t limit_;
  bool started_ = false;
  bool holding_ = true;
  std::string held_;
  std::uint64_t from_ = 0;
  std::uint64_t to_ = 0;
};

// Takes the raw bytes of one line, drops the NULs and the blanks at both
// ends, hands the rest to Keep and measures it. Blanks inside the line are
// held back as a count until a later byte shows they are not trailing.
template <class Keep>
class TrimmingSink {
 public:
  explicit TrimmingSink(Keep& keep) : keep_(keep) {}

  void operator()(const char* from, const char* to) {
    while (from != to) {
      const char* nul = find(from, to, '\0');
      gather(from, nul);
      from = pastNuls(nul, to);
    }
  }

  std::int64_t length() const { return length_; }

 private:
  void gather(const char* from, const char* to) {
    if (!started_) {
      while (from != to && *from == kBlank) ++from;
      if (from == to) return;
      started_ = true;
    }
    const char* last = to;
    while (last != from && last[-1] == kBlank) --last;
    if (last == from) {
      pendingBlanks_ += to - from;
      return;
    }
    keep_.appendBlanks(pendingBlanks_);
    keep_.append(from, last);
    length_ += pendingBlanks_ + (last - from);
    pendingBlanks_ = to - last;
  }

  Keep& keep_;
  bool started_ = false;
  std::int64_t pendingBlanks_ = 0;
  std::int64_t length_ = 0;
};

// Measures a trimmed line and keeps none of it: the key lines of the first
// pass, which are short, so a plain loop beats any search.
class MeasuringSink {
 public:
  void operator()(const char* from, const char* to) {
    for (; from != to; ++from) {
      if (*from == '\0') continue;
      if (!started_) {
        if (*from == kBlank) continue;
        started_ = true;
      }
      ++gathered_;
      if (*from != kBlank) length_ = gathered_;
    }
  }
  std::int64_t length() const { return length_; }

 private:
  bool started_ = false;
  std::int64_t gathered_ = 0;  // bytes from the first non-blank on
  std::int64_t length_ = 0;    // up to the last non-blank so far
};

// Hands a line's bytes on to another sink and counts them: all of them, and
// those before the first that is neither a blank nor a NUL.
template <class Next>
class CountingSink {
 public:
  explicit CountingSink(Next& next) : next_(next) {}
  void operator()(const char* from, const char* to) {
    next_(from, to);
    for (const char* p = from; p != to && !started_; ++p) {
      if (*p != kBlank && *p != '\0') {
        started_ = true;
      } else {
        ++leading_;
      }
    }
    bytes_ += to - from;
  }
  std::int64_t bytes() const { return bytes_; }
  std::int64_t leading() const { return leading_; }

 private:
  Next& next_;
  bool started_ = false;
  std::int64_t bytes_ = 0;
  std::int64_t leading_ = 0;
};

// Takes nothing: for lines whose content does not matter.
struct SkippingSink {
  void operator()(const char*, const char*) {}
};

}  // namespace

LineReader::LineReader(RunContext& run, Site site)
    : run_(run),
      site_(site),
      storage_(new CacheLine[kBufferBytes / sizeof(CacheLine)]),
      buffer_(storage_[0].bytes) {}

LineReader::~LineReader() = default;

bool LineReader::refill() {
  if (ended_) return false;
  if (!run_.description) {
    raiseFailure(run_, FailureCode::kBadFileNameOrNumber, site_);
    return false;
  }
  const ReadResult got = run_.description->read(std::span<char>(buffer_, kBufferBytes));
  if (got.failure != FailureCode::kNone) {
    raiseFailure(run_, got.failure, site_);
    ended_ = true;
    return false;
  }
  bufferStart_ = nextRead_;
  nextRead_ += got.count;
  pos_ = buffer_;
  end_ = pos_ + got.count;
  block_ = nullptr;
  if (got.count == 0) {
    ended_ = true;
    return false;
  }
  cutPending_ = true;
  if (lateCut_) return true;
  cutAtCtrlZ();
  return pos_ != end_;
}

void LineReader::cutAtCtrlZ() { stopAtCtrlZ(end_); }

const char* LineReader::stopAtCtrlZ(const char* to) {
  if (!cutPending_) return to;
  const char* const ctrlZ = find(pos_, to, kCtrlZ);
  if (ctrlZ != to) {
    // Nothing after a Ctrl-Z is ever read.
    end_ = ctrlZ;
    ended_ = true;
    block_ = nullptr;
  }
  if (ctrlZ != to || to == end_) cutPending_ = false;
  return ctrlZ;
}

bool LineReader::atEnd() { return pos_ == end_ && !refill(); }

bool LineReader::startLine() {
  if (!atEnd()) return true;
  raiseFailure(run_, FailureCode::kInputPastEnd, site_);
  return false;
}

TOLVA_HOT_INLINE const char* LineReader::findCarriageReturn(const char* from) {
  for (;;) {
    if (block_ != nullptr && from >= block_ && from < block_ + kBlockBytes) {
      const std::uint64_t ahead = returns_ & (~std::uint64_t{0} << (from - block_));
      if (ahead != 0) return block_ + std::countr_zero(ahead);
      const bool longLine = returns_ == 0;
      from = block_ + kBlockBytes;
      if (from >= end_) return end_;
      // After a whole block without a line end the line is a long one, and
      // the library's search is the faster way to its end.
      if (longLine) {
        from = find(from, end_, kCarriageReturn);
        if (from == end_) return end_;
      }
    }
    block_ = from;
    returns_ = returnsIn(from, std::min(kBlockBytes, end_ - from));
  }
}

template <class Sink>
TOLVA_HOT_INLINE void LineReader::scanLine(Sink& sink) {
  // Whether the last byte gathered into this line is a line feed: a carriage
  // return right after one does not end the line.
  bool afterLineFeed = false;
  for (;;) {
    if (pos_ == end_ && !refill()) return;
    const char* cr = findCarriageReturn(pos_);
    if (cutPending_) cr = stopAtCtrlZ(cr);
    if (cr != pos_) {
      sink(pos_, cr);
      for (const char* p = cr; p != pos_;) {
        if (*--p != '\0') {
          afterLineFeed = *p == kLineFeed;
          break;
        }
      }
    }
    pos_ = cr;
    if (pos_ == end_) continue;
    ++pos_;
    if (afterLineFeed) {
      sink(cr, cr + 1);
      afterLineFeed = false;
      continue;
    }
    // A line feed right after the line-ending carriage return belongs to
    // the line end; any other byte stays for the next line.
    if (pos_ == end_ && !refill()) return;
    if (*pos_ == kLineFeed) ++pos_;
    return;
  }
}

LineText LineReader::readLineText(std::size_t holdAtMost) {
  if (!startLine()) return {};
  PlacingKeep keep(buffer_, bufferStart_, holdAtMost);
  TrimmingSink<PlacingKeep> sink(keep);
  scanLine(sink);
  return keep.text(sink.length());
}

std::int64_t LineReader::readTrimmedLine(std::size_t keep, std::string& kept) {
  kept.clear();
  if (!startLine()) return 0;
  if (keep == 0) {
    MeasuringSink sink;
    scanLine(sink);
    return sink.length();
  }
  PrefixKeep prefix(kept, keep);
  TrimmingSink<PrefixKeep> sink(prefix);
  scanLine(sink);
  return sink.length();
}

LineReader::LineShape LineReader::readShapedLine(std::size_t keep, std::string& kept) {
  kept.clear();
  LineShape shape;
  if (!startLine()) return shape;
  const std::uint64_t from = offset();
  PrefixKeep prefix(kept, keep);
  TrimmingSink<PrefixKeep> trimming(prefix);
  CountingSink<TrimmingSink<PrefixKeep>> sink(trimming);
  scanLine(sink);
  shape.length = trimming.length();
  shape.leadingBytes = sink.leading();
  const std::uint64_t endBytes = offset() - from - static_cast<std::uint64_t>(sink.bytes());
  shape.end = endBytes == 2 ? LineEnd::kCrLf : endBytes == 1 ? LineEnd::kCr : LineEnd::kEndOfFile;
  return shape;
}

void LineReader::skipLine() {
  if (!startLine()) return;
  SkippingSink sink;
  scanLine(sink);
}

void LineReader::passLineFeedAfterReturn() {
  if (pos_ == end_ && !refill()) return;
  if (*pos_ == kLineFeed) ++pos_;
}

LineReader::Scan LineReader::scanToEnd(std::int64_t first, std::int64_t stride,
                                       std::int64_t longest) {
  Scan scan;
  std::int64_t nextMeasured = first;
  const BlockScanRule rule(stride, longest);
  SkippingSink skip;
  // The blocks stop before a Ctrl-Z: the bytes read are searched for one
  // only where the general rules take them.
  lateCut_ = true;
  struct CutAtOnceAgain {
    bool& lateCut;
    ~CutAtOnceAgain() { lateCut = false; }
  } cutAtOnceAgain{lateCut_};
  while (pos_ != end_ || refill()) {
    bool lineBegun = false;  // the blocks stopped inside a line
    if (rule.usable() && end_ - pos_ >= kBlockBytes) {
      // Plain lines go 64 bytes at a time, each line one bit.
      const bool measuring = nextMeasured > scan.lines;
      BlockScan blocks;
      blocks.at = pos_;
      blocks.skip = measuring ? nextMeasured - scan.lines - 1 : kNeverMeasured;
      scanBlocks(blockScan_, rule, end_, blocks);
      scan.lines += blocks.lines;
      if (measuring) nextMeasured = scan.lines + 1 + blocks.skip;
      pos_ = blocks.at;
      if (blocks.afterReturn) {
        passLineFeedAfterReturn();
        if (blocks.tooLong) {
          scan.tooLong = true;
          return scan;
        }
        continue;
      }
      if (!blocks.midLine && pos_ == end_) continue;  // the next read decides whether a line follows
      lineBegun = blocks.midLine;
      // A measured line the blocks began is measured again from its start.
      if (blocks.midLine && scan.lines + 1 == nextMeasured) pos_ = blocks.lineStart;
    }
    // A line the blocks began, a stray line feed, NUL or Ctrl-Z, or the last
    // bytes read: one line by the general rules, unless a Ctrl-Z stands where
    // the line would start, which ends the file before it.
    if (!lineBegun && pos_ != end_ && stopAtCtrlZ(pos_ + 1) == pos_) break;
    ++scan.lines;
    if (scan.lines != nextMeasured) {
      scanLine(skip);
      continue;
    }
    nextMeasured += stride;
    MeasuringSink measure;
    scanLine(measure);
    if (measure.length() > longest) {
      scan.tooLong = true;
      break;
    }
  }
  return scan;
}

}  // namespace tolva
