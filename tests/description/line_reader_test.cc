#include "description/line_reader.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/support/fake_platform.h"

namespace tolva {
namespace {

using testing::FakePlatform;
using namespace std::string_literals;

// The next line, held however long.
std::string whole(LineReader& reader) {
  return reader.readLineText(std::numeric_limits<std::size_t>::max()).held();
}

// The bytes [from, to) of a file less its NULs: a text placed in it.
std::string placed(const std::string& file, const LineText& text) {
  std::string out;
  for (std::uint64_t i = text.from(); i < text.to(); ++i) {
    if (file[i] != '\0') out += file[i];
  }
  return out;
}

// A reader over the given bytes, opened as file number 1.
struct ReaderOver {
  explicit ReaderOver(std::string bytes, std::size_t readChunk = LineReader::kBufferBytes) {
    fake.files.files["m.mnu"] = std::move(bytes);
    fake.files.readChunk = readChunk;
    run.state.descriptionPath = "m.mnu";
    openDescription(run, Site::kCountOpen);
  }
  // Every line to the end, read whole.
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    while (!reader.atEnd()) out.push_back(whole(reader));
    return out;
  }
  // Every line to the end, each held only when at most holdAtMost bytes long
  // and otherwise taken from where it was placed.
  std::vector<std::string> placedLines(std::size_t holdAtMost) {
    std::vector<std::string> out;
    while (!reader.atEnd()) {
      const LineText text = reader.readLineText(holdAtMost);
      const bool fits = text.length() <= static_cast<std::int64_t>(holdAtMost);
      EXPECT_EQ(text.isHeld(), fits) << text.length();
      out.push_back(text.isHeld() ? text.held() : placed(fake.files.files.at("m.mnu"), text));
      EXPECT_EQ(static_cast<std::int64_t>(out.back().size()), text.length());
    }
    return out;
  }
  // The console text of the failure that ended the run, or "" if none did.
  template <class Step>
  std::string failureOf(Step step) {
    try {
      step();
    } catch (const RunEnded&) {
      return fake.console.output;
    }
    return "";
  }

  FakePlatform fake;
  RunContext run{fake.platform()};
  LineReader reader{run, Site::kCountRead};
};

using Lines = std::vector<std::string>;

struct LineCase {
  std::string bytes;
  Lines want;
};

// Each case is read whole, with reads of one byte (every byte at a buffer
// edge) and of three, so no rule depends on where a read ends.
void expectLines(const std::vector<LineCase>& cases) {
  for (const LineCase& c : cases) {
    for (const std::size_t chunk : {LineReader::kBufferBytes, std::size_t{1}, std::size_t{3}}) {
      SCOPED_TRACE(::testing::Message() << "bytes " << ::testing::PrintToString(c.bytes)
                                        << ", reads of " << chunk);
      ReaderOver over(c.bytes, chunk);
      EXPECT_EQ(over.lines(), c.want);
      // Placed instead of held, every line is the same.
      for (const std::size_t holdAtMost : {std::size_t{0}, std::size_t{1}}) {
        ReaderOver placing(c.bytes, chunk);
        EXPECT_EQ(placing.placedLines(holdAtMost), c.want) << "held up to " << holdAtMost;
      }
    }
  }
}

TEST(LineReader, LineEnds) {
  expectLines({
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\nb\rc\r\n", {"a", "b", "c"}},
      {"a\r\nlast", {"a", "last"}},
      {"\r\n\r\n", {"", ""}},
      // A lone carriage return puts the byte after it back: here the next
      // carriage return, which ends an empty line.
      {"\r\r\n", {"", ""}},
      {"a\r\n\n", {"a", "\n"}},
      {"", {}},
  });
}

TEST(LineReader, LineFeedsAreCharacters) {
  expectLines({
      {"one\ntwo\nthree\n", {"one\ntwo\nthree\n"}},
      // A carriage return right after a gathered line feed is gathered too,
      // and the one after that ends the line again.
      {"a\n\rb\r", {"a\n\rb"}},
      {"a\n\r\rb", {"a\n\r", "b"}},
      // NUL bytes are not gathered, so they do not come between the two.
      {"a\n\0\rb\r"s, {"a\n\rb"}},
      {"\n\r\n", {"\n\r\n"}},
  });
}

TEST(LineReader, NulBytesVanish) {
  expectLines({
      {"a\0b\0\r\n\0"s, {"ab", ""}},
      {"\0\0\0"s, {""}},
      {" \0 x\0 \r"s, {"x"}},
  });
}

TEST(LineReader, CtrlZEndsTheFile) {
  expectLines({
      {"a\r\n\x1a", {"a"}},
      {"a\r\n\x1a" "b\r\n", {"a"}},
      {"a\x1a\r\nb\r\n", {"a"}},
      {"a\r\x1a\n", {"a"}},
      {"\x1a" "a\r\n", {}},
  });
}

TEST(LineReader, OnlyBlanksAreTrimmed) {
  expectLines({
      {"   a  b   \r\n", {"a  b"}},
      {"\ta\t \r\n", {"\ta\t"}},
      {"     \r\n", {""}},
      {" \n \r", {"\n"}},
      {"\x01 x \xff\r", {"\x01 x \xff"}},
  });
}

TEST(LineReader, KeepsAPrefixAndMeasuresTheWholeLine) {
  struct Case {
    std::string line;
    std::size_t keep;
    std::string kept;
    std::int64_t length;
  };
  const std::string longLine = std::string(79, 'd') + " tail";  // 84 after trimming
  const Case cases[] = {
      {"   abc   ", 80, "abc", 3},
      {"  " + longLine + "  ", 80, std::string(79, 'd') + " ", 84},
      {"abcdefg", 4, "abcd", 7},
      {"a" + std::string(100, ' ') + "b", 4, "a   ", 102},
      {"ab   ", 4, "ab", 2},
      {"x\0y\0z"s, 2, "xy", 3},
      {"", 80, "", 0},
      {"\tkey", 0, "", 4},
  };
  for (const Case& c : cases) {
    for (const std::size_t chunk : {LineReader::kBufferBytes, std::size_t{1}}) {
      SCOPED_TRACE(::testing::PrintToString(c.line));
      ReaderOver over(c.line + "\r\nnext\r\n", chunk);
      std::string kept = "old";
      EXPECT_EQ(over.reader.readTrimmedLine(c.keep, kept), c.length);
      EXPECT_EQ(kept, c.kept);
      EXPECT_EQ(whole(over.reader), "next");
    }
  }
}

TEST(LineReader, SkipsLinesByTheSameRules) {
  ReaderOver over("one\n\rstill one\rtwo\r\nthree");
  over.reader.skipLine();
  EXPECT_EQ(whole(over.reader), "two");
  over.reader.skipLine();
  EXPECT_TRUE(over.reader.atEnd());
}

// The block scans this processor runs: each must give the same results.
std::vector<BlockScanKind> availableBlockScans() {
  std::vector<BlockScanKind> kinds;
  for (const BlockScanKind kind : {BlockScanKind::kPlain, BlockScanKind::kSse2, BlockScanKind::kAvx2}) {
    if (blockScanAvailable(kind)) kinds.push_back(kind);
  }
  return kinds;
}

std::string kindName(BlockScanKind kind) {
  switch (kind) {
    case BlockScanKind::kPlain:
      return "plain";
    case BlockScanKind::kSse2:
      return "sse2";
    case BlockScanKind::kAvx2:
      return "avx2";
  }
  return "?";
}

TEST(LineReader, FastestBlockScanIsAvailable) {
  EXPECT_TRUE(blockScanAvailable(BlockScanKind::kPlain));
  EXPECT_TRUE(blockScanAvailable(fastestBlockScan()));
}

// The counting scan takes shortcuts over blocks of plain short lines; on
// every input and with every kind of block scan it must agree with reading
// the lines one by one.
TEST(LineReader, ScanToEndAgreesWithReadingLineByLine) {
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
  };
  // Half the rounds have only plain lines, which the shortcuts take; the
  // others have stray line feeds and NULs, which they must leave alone.
  const std::vector<std::string> plain = {"a", "a", "a", "b", " ", " ", "\r", "\r\n", "\r\n"};
  std::vector<std::string> mixed = plain;
  mixed.insert(mixed.end(), {"\n", "\0"s, "\t"});
  const std::vector<BlockScanKind> kinds = availableBlockScans();
  for (int round = 0; round < 3000; ++round) {
    const std::vector<std::string>& tokens = round % 2 ? plain : mixed;
    std::string bytes;
    // Now and then several blocks of lines, so that lines run across them.
    const std::size_t size = next() % (round % 4 == 1 ? 1500 : 400);
    while (bytes.size() < size) {
      const unsigned pick = next() % 64;
      if (pick == 0) {
        bytes += std::string(next() % 150, 'x');  // a line longer than a block
      } else if (pick == 1 && round % 7 == 0) {
        bytes += '\x1a';
      } else {
        bytes += tokens[pick % tokens.size()];
      }
    }
    const std::int64_t first = 1 + round % 5;
    const std::int64_t stride = 1 + round % 3;
    const std::int64_t longest = round % 6;

    LineReader::Scan want;
    {
      ReaderOver byLine(bytes);
      std::int64_t measured = first;
      std::string kept;
      while (!byLine.reader.atEnd()) {
        ++want.lines;
        const std::int64_t length = byLine.reader.readTrimmedLine(1000, kept);
        if (want.lines != measured) continue;
        measured += stride;
        if (length > longest) {
          want.tooLong = true;
          break;
        }
      }
    }
    for (const BlockScanKind kind : kinds) {
      for (const std::size_t chunk : {LineReader::kBufferBytes, std::size_t{70}, std::size_t{1}}) {
        SCOPED_TRACE(::testing::Message() << "round " << round << ", " << kindName(kind) << ", reads of "
                                          << chunk << ": " << ::testing::PrintToString(bytes));
        ReaderOver scanned(bytes, chunk);
        scanned.reader.useBlockScan(kind);
        const LineReader::Scan got = scanned.reader.scanToEnd(first, stride, longest);
        ASSERT_EQ(got.lines, want.lines);
        ASSERT_EQ(got.tooLong, want.tooLong);
      }
    }
  }
}

// The counting scan leaves the search for a Ctrl-Z to the blocks and to the
// lines it takes by the general rules; wherever one falls (in a block, at its
// edge, in a line that runs across reads), the count ends there.
TEST(LineReader, ScanToEndEndsAtACtrlZWhereverItFalls) {
  std::string plain;
  while (plain.size() < 700) plain += plain.size() % 3 ? "ab\r\n" : "key\r\n";
  for (std::size_t at = 0; at <= plain.size(); ++at) {
    const std::string bytes = plain.substr(0, at) + "\x1a" + plain.substr(at);
    std::int64_t want = 0;
    {
      ReaderOver byLine(bytes);
      std::string kept;
      for (; !byLine.reader.atEnd(); ++want) byLine.reader.readTrimmedLine(10, kept);
    }
    for (const BlockScanKind kind : availableBlockScans()) {
      for (const std::size_t chunk : {LineReader::kBufferBytes, std::size_t{100}}) {
        SCOPED_TRACE(::testing::Message() << "Ctrl-Z at " << at << ", " << kindName(kind) << ", reads of " << chunk);
        ReaderOver scanned(bytes, chunk);
        scanned.reader.useBlockScan(kind);
        const LineReader::Scan got = scanned.reader.scanToEnd(1, 3, 3);
        ASSERT_EQ(got.lines, want);
        ASSERT_FALSE(got.tooLong);
      }
    }
  }
}

// A measured line at every place in a block and across two, with blanks
// around it and either line end: only its trimmed length decides.
TEST(LineReader, ScanToEndMeasuresKeyLinesWhereverTheyFall) {
  struct Case {
    std::string key;
    bool tooLong;
  };
  const Case cases[] = {
      {"abcd", false},
      {"abcde", true},
      {"  abcd  ", false},
      {"a   b", true},
      {"     ", false},
      {"", false},
      {std::string(70, 'k'), true},
      {std::string(70, ' ') + "k" + std::string(70, ' '), false},
      {std::string(70, ' ') + "k   k" + std::string(3, ' '), true},
  };
  std::string tail;
  for (int i = 0; i < 40; ++i) tail += "zz\r\n";
  for (const BlockScanKind kind : availableBlockScans()) {
    for (const Case& c : cases) {
      for (const std::string_view end : {"\r\n", "\r"}) {
        for (std::size_t before = 0; before < 140; ++before) {
          const std::string bytes = std::string(before, 'x') + std::string(end) + c.key + std::string(end) + tail;
          SCOPED_TRACE(::testing::Message() << kindName(kind) << ": " << ::testing::PrintToString(bytes));
          ReaderOver over(bytes);
          over.reader.useBlockScan(kind);
          const LineReader::Scan scan = over.reader.scanToEnd(2, 1000, 4);
          EXPECT_EQ(scan.tooLong, c.tooLong);
          EXPECT_EQ(scan.lines, c.tooLong ? 2 : 42);
          if (c.tooLong) {
            EXPECT_EQ(whole(over.reader), "zz");
          }
        }
      }
    }
  }
}

TEST(LineReader, ScanToEndCountsLinesEndingAtABlockOrReadEdge) {
  struct Case {
    std::string_view line;
    std::int64_t length;
  };
  for (const BlockScanKind kind : availableBlockScans()) {
    for (const Case c : {Case{"abc\r", 3}, Case{"ab\r\n", 2}, Case{"a  \r\n", 1}}) {
      for (const std::size_t total : {std::size_t{64}, std::size_t{128}, LineReader::kBufferBytes + 64}) {
        std::string bytes;
        while (bytes.size() < total) bytes += c.line;
        const auto lines = static_cast<std::int64_t>(bytes.size() / c.line.size());
        for (const std::size_t chunk : {LineReader::kBufferBytes, std::size_t{64}}) {
          SCOPED_TRACE(::testing::Message() << kindName(kind) << " " << ::testing::PrintToString(c.line)
                                            << " " << total << " " << chunk);
          ReaderOver over(bytes, chunk);
          over.reader.useBlockScan(kind);
          const LineReader::Scan scan = over.reader.scanToEnd(2, 3, c.length);
          EXPECT_EQ(scan.lines, lines);
          EXPECT_FALSE(scan.tooLong);
          // One byte less allowed: the scan stops at the first measured line.
          ReaderOver strict(bytes, chunk);
          strict.reader.useBlockScan(kind);
          const LineReader::Scan stopped = strict.reader.scanToEnd(lines - 1, 3, c.length - 1);
          EXPECT_EQ(stopped.lines, lines - 1);
          EXPECT_TRUE(stopped.tooLong);
          EXPECT_EQ(whole(strict.reader), std::string(c.line.substr(0, c.length)));
        }
      }
    }
  }
}

TEST(LineReader, HugeLinesAreReadWhole) {
  // Several blocks of the text being built, and a run of inner blanks far
  // longer than a read.
  const std::string body = std::string(9 << 20, 'x') + std::string(200000, ' ') + "y";
  ReaderOver over("  " + body + "   \r\n" + std::string(300000, ' ') + "\r\n");
  EXPECT_EQ(whole(over.reader), body);
  std::string kept;
  EXPECT_EQ(over.reader.readTrimmedLine(80, kept), 0);
  EXPECT_TRUE(over.reader.atEnd());
}

TEST(LineReader, ReadsThroughABufferNotByteByByte) {
  const std::string line(1000, 'a');
  std::string bytes;
  while (bytes.size() < 3 * LineReader::kBufferBytes + 1000) bytes += line + "\r\n";
  ReaderOver over(bytes);
  EXPECT_EQ(over.lines().size(), bytes.size() / 1002);
  std::size_t reads = 0;
  for (const std::string& entry : over.fake.files.log) reads += entry.starts_with("read ");
  // Three full reads, one short one and the one that finds the end.
  EXPECT_EQ(reads, bytes.size() / LineReader::kBufferBytes + 2);
}

TEST(LineReader, ReadingAtTheEndIsInputPastEndOfFile) {
  ReaderOver over("a\r\n");
  EXPECT_EQ(whole(over.reader), "a");
  EXPECT_TRUE(over.reader.atEnd());
  EXPECT_EQ(over.failureOf([&] { whole(over.reader); }),
            "\nInput past end of file in line 0 of module TOLVA    at address 22C1:00B6\n");
}

TEST(LineReader, EveryReadAfterCtrlZReportsTheEnd) {
  ReaderOver over("a\x1a" "b\r\n");
  EXPECT_EQ(whole(over.reader), "a");
  EXPECT_TRUE(over.reader.atEnd());
  EXPECT_TRUE(over.reader.atEnd());
  std::string kept;
  EXPECT_NE(over.failureOf([&] { over.reader.readTrimmedLine(4, kept); }), "");
  EXPECT_EQ(over.fake.files.log.back(), "read m.mnu");  // nothing read after the Ctrl-Z's read
}

TEST(LineReader, UnopenedFileIsBadFileNameOrNumber) {
  ReaderOver over("a\r\n");
  closeDescription(over.run);
  EXPECT_EQ(over.failureOf([&] { over.reader.atEnd(); }),
            "\nBad file name or number in line 0 of module TOLVA    at address 22C1:00B6\n");
  ReaderOver again("a\r\n");
  closeDescription(again.run);
  EXPECT_EQ(again.failureOf([&] { again.reader.skipLine(); }),
            "\nBad file name or number in line 0 of module TOLVA    at address 22C1:00B6\n");
}

TEST(LineReader, RefusedReadRaisesItsCode) {
  ReaderOver over("a\r\nb\r\n", 3);
  over.fake.files.failAt = 3;  // the open, the read of "a\r\n", then the next
  over.fake.files.failWith = FailureCode::kDeviceIoError;
  EXPECT_EQ(whole(over.reader), "a");
  EXPECT_EQ(over.failureOf([&] { whole(over.reader); }),
            "\nDevice I/O error in line 0 of module TOLVA    at address 22C1:00B6\n");
}

}  // namespace
}  // namespace tolva
