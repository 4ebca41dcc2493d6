#include "description/block_scan.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define TOLVA_HAS_AVX2_SCAN 1
#endif

namespace tolva {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kCtrlZ = '\x1a';
constexpr char kBlank = ' ';
constexpr std::ptrdiff_t kBlockBytes = 64;
// Measured lines shorter than this many bytes before their carriage return
// are passed by the masks alone; a longer one is trimmed and measured.
constexpr int kLongestWindow = 5;

#if defined(__GNUC__)
#define TOLVA_HOT_INLINE [[gnu::always_inline]] inline
#else
#define TOLVA_HOT_INLINE inline
#endif

// One bit per carriage return and per line feed among the 64 bytes of a
// block, and whether it holds a NUL or a Ctrl-Z (which ends the file: the
// reader looks for one only where the blocks stop).
struct BlockMasks {
  std::uint64_t returns = 0;
  std::uint64_t feeds = 0;
  std::uint64_t special = 0;  // not 0 when the block holds a NUL or a Ctrl-Z
};

// The bits of `mask` whose place among its set bits (counted from 0) has a
// set bit in `places`: what the BMI2 instruction pdep does.
std::uint64_t selectPlainly(std::uint64_t places, std::uint64_t mask) {
  std::uint64_t out = 0;
  for (std::uint64_t place = 1; mask != 0 && place != 0; place <<= 1) {
    if ((places & place) != 0) out |= mask & (~mask + 1);
    mask &= mask - 1;
  }
  return out;
}

// One bit for each byte of `word` equal to `byte`, byte 0 in bit 0.
inline std::uint64_t bytesEqual(std::uint64_t word, char byte) {
  constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7full;
  const std::uint64_t diff = word ^ (0x0101010101010101ull * static_cast<unsigned char>(byte));
  const std::uint64_t high = ~(((diff & kLow7) + kLow7) | diff) & ~kLow7;  // bit 7 of each equal byte
  return ((high >> 7) * 0x0102040810204080ull) >> 56;
}

struct PlainInstructions {
  static BlockMasks masksOf(const char* from) {
    BlockMasks masks;
    if constexpr (std::endian::native == std::endian::little) {
      for (int i = 0; i < 8; ++i) {
        std::uint64_t word;
        std::memcpy(&word, from + 8 * i, sizeof word);
        masks.returns |= bytesEqual(word, kCarriageReturn) << (8 * i);
        masks.feeds |= bytesEqual(word, kLineFeed) << (8 * i);
        masks.special |= bytesEqual(word, '\0') | bytesEqual(word, kCtrlZ);
      }
    } else {
      for (int i = 0; i < kBlockBytes; ++i) {
        masks.returns |= std::uint64_t{from[i] == kCarriageReturn} << i;
        masks.feeds |= std::uint64_t{from[i] == kLineFeed} << i;
        masks.special |= std::uint64_t{from[i] == '\0' || from[i] == kCtrlZ};
      }
    }
    return masks;
  }
  static std::uint64_t select(std::uint64_t places, std::uint64_t mask) {
    return selectPlainly(places, mask);
  }
  static int bitCount(std::uint64_t bits) { return std::popcount(bits); }
};

#if defined(__SSE2__)
struct Sse2Instructions {
  static BlockMasks masksOf(const char* from) {
    BlockMasks masks;
    const __m128i cr = _mm_set1_epi8(kCarriageReturn);
    const __m128i lf = _mm_set1_epi8(kLineFeed);
    const __m128i nul = _mm_setzero_si128();
    const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
    for (int i = 0; i < 4; ++i) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * i));
      const int shift = 16 * i;
      masks.returns |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)))} << shift;
      masks.feeds |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)))} << shift;
      const __m128i special = _mm_or_si128(_mm_cmpeq_epi8(bytes, nul), _mm_cmpeq_epi8(bytes, ctrlZ));
      masks.special |= static_cast<std::uint64_t>(_mm_movemask_epi8(special));
    }
    return masks;
  }
  static std::uint64_t select(std::uint64_t places, std::uint64_t mask) {
    return selectPlainly(places, mask);
  }
  static int bitCount(std::uint64_t bits) { return std::popcount(bits); }
};
#endif

#if defined(TOLVA_HAS_AVX2_SCAN)
#define TOLVA_AVX2_TARGET __attribute__((target("avx2,bmi,bmi2,popcnt")))

TOLVA_AVX2_TARGET inline std::uint64_t bitsOf(__m256i low, __m256i high, __m256i wanted) {
  const auto lowBits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, wanted)));
  const auto highBits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, wanted)));
  return lowBits | (std::uint64_t{highBits} << 32);
}

struct Avx2Instructions {
  TOLVA_AVX2_TARGET static BlockMasks masksOf(const char* from) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32));
    BlockMasks masks;
    masks.returns = bitsOf(low, high, _mm256_set1_epi8(kCarriageReturn));
    masks.feeds = bitsOf(low, high, _mm256_set1_epi8(kLineFeed));
    const __m256i nul = _mm256_setzero_si256();
    const __m256i ctrlZ = _mm256_set1_epi8(kCtrlZ);
    const __m256i special = _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpeq_epi8(low, nul), _mm256_cmpeq_epi8(high, nul)),
        _mm256_or_si256(_mm256_cmpeq_epi8(low, ctrlZ), _mm256_cmpeq_epi8(high, ctrlZ)));
    masks.special = static_cast<std::uint64_t>(_mm256_testz_si256(special, special) == 0);
    return masks;
  }
  TOLVA_AVX2_TARGET static std::uint64_t select(std::uint64_t places, std::uint64_t mask) {
    return _pdep_u64(places, mask);
  }
  TOLVA_AVX2_TARGET static int bitCount(std::uint64_t bits) {
    return static_cast<int>(_mm_popcnt_u64(bits));
  }
};
#endif

// The length of a line of plain bytes without its blanks at both ends.
std::int64_t trimmedLength(const char* from, const char* to) {
  while (from != to && *from == kBlank) ++from;
  while (to != from && to[-1] == kBlank) --to;
  return to - from;
}

// The start of the line that the byte before `at` lies in, not before
// `from`, a line start; all bytes between are plain.
const char* lineStartBefore(const char* from, const char* at) {
  while (at != from && at[-1] != kCarriageReturn && at[-1] != kLineFeed) --at;
  return at;
}

// Among the measured lines whose carriage returns are the bits of `suspects`,
// the first whose trimmed length exceeds `longest`, as the place of its
// carriage return in the block at `block`; -1 if none does. `ends` marks the
// line ends of the block; the scan began at `from`.
[[gnu::noinline]] int firstTooLong(const char* from, const char* block, std::uint64_t ends,
                                   std::uint64_t suspects, std::int64_t longest) {
  for (; suspects != 0; suspects &= suspects - 1) {
    const int place = std::countr_zero(suspects);
    const std::uint64_t before = ends & ((std::uint64_t{1} << place) - 1);
    const char* start = before == 0 ? lineStartBefore(from, block) : block + 64 - std::countl_zero(before);
    if (trimmedLength(start, block + place) > longest) return place;
  }
  return -1;
}

// The bits of the bytes that end a run of at least `Window` bytes of line
// content within the block (0: of rule.window bytes).
template <int Window>
TOLVA_HOT_INLINE std::uint64_t runEnds(std::uint64_t content, const BlockScanRule& rule) {
  if constexpr (Window == kLongestWindow) {
    std::uint64_t runs = content & (content << 1);  // two bytes
    runs &= runs << 2;                              // four
    return runs & (content << 4);                   // five
  } else {
    std::uint64_t runs = content;
    for (int shift = 1; shift < kLongestWindow; ++shift) runs &= (content << shift) | rule.windowOff[shift];
    return runs;
  }
}

// In a block with no NUL and no line feed but those right after a carriage
// return, every carriage return ends a line and every line feed belongs to
// the line end before it. The lines are counted by the bits of the carriage
// returns, and those to be measured are picked among them by their place.
// A measured line passes unmeasured when one of the few bytes before its
// carriage return is a line end; the first line of a block is measured
// whenever its carriage return lies among those few bytes, as the line may
// have begun in the block before.
template <class Isa, int Window>
TOLVA_HOT_INLINE void scanWith(const BlockScanRule& rule, const char* end, BlockScan& scan) {
  const char* const from = scan.at;
  const char* at = from;
  const std::uint64_t shortFirst = Window == 0 ? rule.shortFirst : (std::uint64_t{1} << Window) - 1;
  std::uint64_t afterReturn = 0;  // bit 0: the byte before `at` is a line-ending carriage return
  std::int64_t lines = 0;
  std::int64_t skip = scan.skip;
  bool tooLong = false;
  while (end - at >= kBlockBytes) {
    const BlockMasks masks = Isa::masksOf(at);
    if ((masks.special | (masks.feeds & ~((masks.returns << 1) | afterReturn))) != 0) break;
    const std::uint64_t ends = masks.returns | masks.feeds;
    const std::uint64_t measured = Isa::select(skip < 64 ? rule.every << skip : 0, masks.returns);
    const std::uint64_t firstEnd = masks.returns & (~masks.returns + 1);
    const std::uint64_t suspects = measured & ((runEnds<Window>(~ends, rule) << 1) | (firstEnd & shortFirst));
    if (suspects != 0) {
      if (const int place = firstTooLong(from, at, ends, suspects, rule.longest); place >= 0) {
        lines += Isa::bitCount(masks.returns & (~std::uint64_t{0} >> (63 - place)));
        at += place + 1;
        afterReturn = 1;
        tooLong = true;
        break;
      }
    }
    const int count = Isa::bitCount(masks.returns);
    lines += count;
    skip = count > skip ? rule.stride - 1 - rule.remainder[count - skip - 1] : skip - count;
    afterReturn = masks.returns >> 63;
    at += kBlockBytes;
  }
  scan.at = at;
  scan.afterReturn = afterReturn != 0;
  scan.midLine = at != from && afterReturn == 0 && at[-1] != kLineFeed;
  scan.lineStart = scan.midLine && skip == 0 ? lineStartBefore(from, at) : at;
  scan.tooLong = tooLong;
  scan.lines = lines;
  scan.skip = skip;
}

// One scan for each window: the full one for a longest of four or more,
// and one cut to the longest below that.
template <class Isa>
TOLVA_HOT_INLINE void scanWithWindow(const BlockScanRule& rule, const char* end, BlockScan& scan) {
  if (rule.longest + 1 >= kLongestWindow) {
    scanWith<Isa, kLongestWindow>(rule, end, scan);
  } else {
    scanWith<Isa, 0>(rule, end, scan);
  }
}

void scanPlain(const BlockScanRule& rule, const char* end, BlockScan& scan) {
  scanWithWindow<PlainInstructions>(rule, end, scan);
}

#if defined(__SSE2__)
void scanSse2(const BlockScanRule& rule, const char* end, BlockScan& scan) {
  scanWithWindow<Sse2Instructions>(rule, end, scan);
}
#endif

#if defined(TOLVA_HAS_AVX2_SCAN)
TOLVA_AVX2_TARGET void scanAvx2(const BlockScanRule& rule, const char* end, BlockScan& scan) {
  scanWithWindow<Avx2Instructions>(rule, end, scan);
}
#endif

}  // namespace

bool blockScanAvailable(BlockScanKind kind) {
  switch (kind) {
    case BlockScanKind::kPlain:
      return true;
    case BlockScanKind::kSse2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case BlockScanKind::kAvx2:
#if defined(TOLVA_HAS_AVX2_SCAN)
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
             __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
#else
      return false;
#endif
  }
  return false;
}

BlockScanKind fastestBlockScan() {
  for (const BlockScanKind kind : {BlockScanKind::kAvx2, BlockScanKind::kSse2}) {
    if (blockScanAvailable(kind)) return kind;
  }
  return BlockScanKind::kPlain;
}

BlockScanRule::BlockScanRule(std::int64_t strideIn, std::int64_t longestIn)
    : stride(strideIn), longest(longestIn) {
  if (!usable()) return;
  for (std::int64_t place = 0; place < 64; place += stride) every |= std::uint64_t{1} << place;
  for (int n = 0; n < 64; ++n) remainder[n] = static_cast<std::uint8_t>(n % stride);
  // Bytes right before a carriage return that are all line content show
  // that its line is longer than the window; with a longest under the
  // window, the window shrinks to one byte more than longest.
  const std::int64_t window = std::min<std::int64_t>(longest + 1, kLongestWindow);
  for (int shift = 1; shift < kLongestWindow; ++shift) {
    windowOff[shift] = shift >= window ? ~std::uint64_t{0} : 0;
  }
  shortFirst = (std::uint64_t{1} << window) - 1;
}

void scanBlocks(BlockScanKind kind, const BlockScanRule& rule, const char* end, BlockScan& scan) {
  switch (kind) {
#if defined(TOLVA_HAS_AVX2_SCAN)
    case BlockScanKind::kAvx2:
      scanAvx2(rule, end, scan);
      return;
#endif
#if defined(__SSE2__)
    case BlockScanKind::kSse2:
      scanSse2(rule, end, scan);
      return;
#endif
    default:
      scanPlain(rule, end, scan);
      return;
  }
}

}  // namespace tolva
