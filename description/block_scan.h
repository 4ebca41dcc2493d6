// Counting plain short lines 64 bytes at a time, and measuring every n-th of
// them, without a step per line: the counting pass of the line reader.
#pragma once

#include <cstdint>

namespace tolva {

// The instructions a block scan is built from. Every kind gives the same
// results; the wider ones are faster where the processor has them.
enum class BlockScanKind { kPlain, kSse2, kAvx2 };

// Whether this processor runs `kind`.
bool blockScanAvailable(BlockScanKind kind);

// The fastest kind this processor runs.
BlockScanKind fastestBlockScan();

// Which lines are measured and how long they may be: every `stride`-th line,
// at most `longest` bytes once trimmed. Usable only with a stride of 1 or more
// and a longest of 0 or more.
struct BlockScanRule {
  BlockScanRule(std::int64_t stride, std::int64_t longest);
  bool usable() const { return stride >= 1 && longest >= 0; }

  std::int64_t stride;
  std::int64_t longest;
  std::uint64_t every = 0;            // one bit at each multiple of stride
  std::uint8_t remainder[64] = {};    // n modulo stride
  std::uint64_t windowOff[5] = {};    // all ones for the shifts 1..4 the check leaves out
  std::uint64_t shortFirst = 0;       // the places within the window of a block's start
};

// Where a block scan starts and what it found. It reads 64 bytes at a time
// from `at` while 64 are left before the end it is given, and stops before
// the first block that needs the general line rules (a NUL byte, a Ctrl-Z,
// or a line feed not right after a carriage return) or right after a
// measured line that is too long.
struct BlockScan {
  const char* at = nullptr;         // in: a line start; out: where it stopped
  bool afterReturn = false;         // out: the byte before `at` is a carriage return
                                    // that ended a line (a line feed at `at` still
                                    // belongs to it)
  bool midLine = false;             // out: the bytes before `at` began a line not ended
  const char* lineStart = nullptr;  // out: with midLine and skip 0, that line's start
  bool tooLong = false;             // out: stopped right after the carriage return of
                                    // a measured line too long
  std::int64_t lines = 0;           // out: lines ended
  std::int64_t skip = 0;            // in, out: lines to pass before the next measured one
};

// Scans blocks from scan.at, which must be a line start; `rule` must be usable.
void scanBlocks(BlockScanKind kind, const BlockScanRule& rule, const char* end, BlockScan& scan);

}  // namespace tolva
