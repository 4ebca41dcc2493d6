#include "description/line_reader.h"

#include <cstring>
#include <span>
#include <string_view>

#include "description/chunked_text.h"
#include "driver/failure_handler.h"

namespace tolva {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kCtrlZ = 26;
constexpr char kBlank = ' ';

const char* find(const char* from, const char* to, char byte) {
  const void* at = std::memchr(from, byte, static_cast<std::size_t>(to - from));
  return at == nullptr ? to : static_cast<const char*>(at);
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

// Keeps a trimmed line whole.
class WholeKeep {
 public:
  void append(const char* from, const char* to) {
    text.append(std::string_view(from, static_cast<std::size_t>(to - from)));
  }
  void appendBlanks(std::int64_t count) { text.appendBlanks(static_cast<std::size_t>(count)); }
  ChunkedText text;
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
      from = nul == to ? to : nul + 1;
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

// Takes nothing: for lines whose content does not matter.
struct SkippingSink {
  void operator()(const char*, const char*) {}
};

}  // namespace

LineReader::LineReader(RunContext& run, Site site)
    : run_(run), site_(site), buffer_(new char[kBufferBytes]) {}

LineReader::~LineReader() = default;

bool LineReader::refill() {
  if (ended_) return false;
  if (!run_.description) {
    raiseFailure(run_, FailureCode::kBadFileNameOrNumber, site_);
    return false;
  }
  const ReadResult got = run_.description->read(std::span<char>(buffer_.get(), kBufferBytes));
  if (got.failure != FailureCode::kNone) {
    raiseFailure(run_, got.failure, site_);
    ended_ = true;
    return false;
  }
  pos_ = buffer_.get();
  end_ = pos_ + got.count;
  if (got.count == 0) {
    ended_ = true;
    return false;
  }
  // Nothing after a Ctrl-Z is ever read.
  if (const char* ctrlZ = find(pos_, end_, kCtrlZ); ctrlZ != end_) {
    end_ = ctrlZ;
    ended_ = true;
  }
  return pos_ != end_;
}

bool LineReader::atEnd() { return pos_ == end_ && !refill(); }

bool LineReader::startLine() {
  if (!atEnd()) return true;
  raiseFailure(run_, FailureCode::kInputPastEnd, site_);
  return false;
}

template <class Sink>
void LineReader::scanLine(Sink& sink) {
  // Whether the last byte gathered into this line is a line feed: a carriage
  // return right after one does not end the line.
  bool afterLineFeed = false;
  for (;;) {
    if (pos_ == end_ && !refill()) return;
    const char* cr = find(pos_, end_, kCarriageReturn);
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

std::string LineReader::readTrimmedLine() {
  if (!startLine()) return {};
  WholeKeep keep;
  TrimmingSink<WholeKeep> sink(keep);
  scanLine(sink);
  return keep.text.take();
}

std::int64_t LineReader::readTrimmedLine(std::size_t keep, std::string& kept) {
  kept.clear();
  if (!startLine()) return 0;
  PrefixKeep prefix(kept, keep);
  TrimmingSink<PrefixKeep> sink(prefix);
  scanLine(sink);
  return sink.length();
}

void LineReader::skipLine() {
  if (!startLine()) return;
  SkippingSink sink;
  scanLine(sink);
}

}  // namespace tolva
