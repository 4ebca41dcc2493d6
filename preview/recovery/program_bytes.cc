/*
 * Reads a batch program by 64-bit offsets, from bytes held in memory or through one window
 * refilled from a file. Searches, comparisons and copies go through available(), which moves the
 * window when the bytes asked for are not in it, so a view of a file holds only until the next
 * read. A failed read sets failure_ and shortens size_, and scans then stop as at the program's
 * end, so a caller must ask for failure() once the work is done.
 */
#include "preview/recovery/program_bytes.h"

#include <algorithm>
#include <array>
#include <span>

#include "generator/batch_template.h"

namespace tolva::preview {
namespace {

// Bytes compared at a time when neither range is held in memory.
constexpr std::size_t kCompareChunk = 4096;

}  // namespace

ProgramBytes::ProgramBytes(std::string_view bytes) : held_(bytes), size_(bytes.size()) {}

ProgramBytes::ProgramBytes(InputFile& file, std::uint64_t size)
    : file_(&file), size_(size), window_(std::make_unique<char[]>(kWindow)) {}

// Loads the window from `at`, which must lie below size_ or the subtraction wraps. A read may give
// less than was asked, so it asks on until the window or the program's rest is in.
void ProgramBytes::fill(std::uint64_t at) {
  windowAt_ = at;
  windowLength_ = 0;
  const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kWindow, size_ - at));
  while (windowLength_ < want) {
    const ReadResult got = file_->readAt(at + windowLength_, std::span<char>(window_.get() + windowLength_,
                                                                             want - windowLength_));
    if (got.failure != FailureCode::kNone || got.count == 0) {
      // A file that ends before its size was changed while it was read.
      failure_ = got.failure != FailureCode::kNone ? got.failure : FailureCode::kPermissionDenied;
      // The size shrinks to what was read, so later loops end there instead of asking again for
      // bytes that did not come.
      size_ = at + windowLength_;
      return;
    }
    windowLength_ += got.count;
  }
}

// May give more than atLeast: the rest of the window, or of the held bytes. The forward finders
// scan all they can use of it before moving on.
std::string_view ProgramBytes::available(std::uint64_t at, std::size_t atLeast) {
  if (at >= size_) return {};
  atLeast = static_cast<std::size_t>(std::min<std::uint64_t>({atLeast, kWindow, size_ - at}));
  if (file_ == nullptr) return held_.substr(static_cast<std::size_t>(at));
  if (at < windowAt_ || at + atLeast > windowAt_ + windowLength_) fill(at);
  if (at < windowAt_ || at >= windowAt_ + windowLength_) return {};
  const auto offset = static_cast<std::size_t>(at - windowAt_);
  return std::string_view(window_.get() + offset, windowLength_ - offset);
}

std::string_view ProgramBytes::view(std::uint64_t at, std::size_t length) {
  // The cut at kWindow gives held bytes the same limit as a file's, so a longer range needs a
  // loop, as in text().
  return available(at, length).substr(0, std::min(length, kWindow));
}

std::string ProgramBytes::text(Span span) {
  std::string copy;
  for (std::uint64_t at = span.from; at < span.to;) {
    const std::string_view bytes = view(at, static_cast<std::size_t>(std::min<std::uint64_t>(span.to - at, kWindow)));
    if (bytes.empty()) break;
    copy.append(bytes);
    at += bytes.size();
  }
  return copy;
}

bool ProgramBytes::startsWith(std::uint64_t at, std::string_view piece) {
  return view(at, piece.size()) == piece;
}

std::uint64_t ProgramBytes::find(std::string_view piece, std::uint64_t from, std::uint64_t before) {
  const std::uint64_t end = std::min(before, size_);  // the first place a match may not start
  for (std::uint64_t at = from; at < end && at + piece.size() <= size_;) {
    std::string_view bytes = available(at, piece.size());
    // `before` bounds where a match starts, not where it ends: with end 10 and a piece of 2 bytes,
    // 11 bytes from 0 are scanned, so a match at 9 is found.
    bytes = bytes.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), end - at + piece.size() - 1)));
    if (bytes.size() < piece.size()) return kNowhere;
    const std::size_t found = bytes.find(piece);
    if (found != std::string_view::npos) return at + found < end ? at + found : kNowhere;
    // The last piece.size() - 1 bytes are scanned again, so a match that crosses from one window
    // into the next is not lost.
    at += bytes.size() - piece.size() + 1;
  }
  return kNowhere;
}

std::uint64_t ProgramBytes::findAny(std::string_view bytes, std::uint64_t from, std::uint64_t to) {
  to = std::min(to, size_);
  for (std::uint64_t at = from; at < to;) {
    std::string_view part = available(at, 1);
    part = part.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(part.size(), to - at)));
    if (part.empty()) return kNowhere;
    const std::size_t found = part.find_first_of(bytes);
    if (found != std::string_view::npos) return at + found;
    at += part.size();
  }
  return kNowhere;
}

// Goes backwards in parts of up to kWindow bytes that do not overlap, so findIn can look for
// single bytes but not for longer pieces.
template <class FindIn>
std::uint64_t ProgramBytes::findLast(std::uint64_t from, std::uint64_t to, FindIn findIn) {
  to = std::min(to, size_);
  while (to > from) {
    const std::uint64_t at = to - std::min<std::uint64_t>(to - from, kWindow);
    const std::string_view part = view(at, static_cast<std::size_t>(to - at));
    if (part.size() < to - at) return kNowhere;
    const std::size_t found = findIn(part);
    if (found != std::string_view::npos) return at + found;
    to = at;
  }
  return kNowhere;
}

std::uint64_t ProgramBytes::findLastOther(char byte, std::uint64_t from, std::uint64_t to) {
  return findLast(from, to, [byte](std::string_view part) { return part.find_last_not_of(byte); });
}

std::uint64_t ProgramBytes::findLastByte(char byte, std::uint64_t from, std::uint64_t to) {
  return findLast(from, to, [byte](std::string_view part) { return part.rfind(byte); });
}

std::uint64_t ProgramBytes::lineStart(std::uint64_t at) {
  // An LF without a CR before it ends no line: in "a\r\nb\nc", offset 5 passes over the LF at 4
  // and gets 3.
  for (std::uint64_t lf = findLastByte('\n', 0, at); lf != kNowhere; lf = lf == 0 ? kNowhere : findLastByte('\n', 0, lf)) {
    if (lf > 0 && view(lf - 1, 1) == "\r") return lf + 1;
  }
  return 0;
}

std::uint64_t ProgramBytes::sameFor(std::uint64_t a, std::uint64_t b, std::uint64_t length) {
  std::array<char, kCompareChunk> first{};
  for (std::uint64_t done = 0; done < length;) {
    const auto chunk = static_cast<std::size_t>(std::min<std::uint64_t>(length - done, kCompareChunk));
    const std::string_view left = view(a + done, chunk);
    // The left bytes are copied, since the second view may refill the window they lie in.
    std::copy(left.begin(), left.end(), first.begin());
    const std::string_view right = view(b + done, chunk);
    const std::size_t common = std::min(left.size(), right.size());
    const auto differ = std::mismatch(first.begin(), first.begin() + common, right.begin());
    const auto same = static_cast<std::size_t>(differ.first - first.begin());
    if (same < chunk) return done + same;
    done += chunk;
  }
  return length;
}

std::uint64_t ProgramBytes::sameBefore(std::uint64_t a, std::uint64_t b, std::uint64_t most) {
  // Capping at a and b keeps the offsets below from wrapping under zero.
  most = std::min({most, a, b});
  std::array<char, kCompareChunk> first{};
  for (std::uint64_t done = 0; done < most;) {
    const auto chunk = static_cast<std::size_t>(std::min<std::uint64_t>(most - done, kCompareChunk));
    const std::string_view left = view(a - done - chunk, chunk);
    std::copy(left.begin(), left.end(), first.begin());
    const std::string_view right = view(b - done - chunk, chunk);
    if (left.size() < chunk || right.size() < chunk) return done;
    // Compared from the last byte to the first: "cab" against "dab" gives 2.
    for (std::size_t k = chunk; k > 0; --k) {
      if (first[k - 1] != right[k - 1]) return done + (chunk - k);
    }
    done += chunk;
  }
  return most;
}

std::uint64_t ProgramBytes::lineEndsBefore(std::uint64_t to) {
  to = std::min(to, size_);
  std::uint64_t count = 0;
  // find bounds only the start of a match, so a pair split by `to` is found and must be refused
  // here: in "a\r\nb", to = 2 counts 0 and to = 3 counts 1.
  for (std::uint64_t at = find(kBatchLineEnd, 0, to); at != kNowhere && at + 2 <= to;
       at = find(kBatchLineEnd, at + 2, to)) {
    ++count;
  }
  return count;
}

bool ProgramBytes::endsWithLineEnd() {
  return size_ >= kBatchLineEnd.size() && startsWith(size_ - kBatchLineEnd.size(), kBatchLineEnd);
}

}  // namespace tolva::preview
