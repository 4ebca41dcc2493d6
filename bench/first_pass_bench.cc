// The counting pass over descriptions held in memory, in bytes per second:
// many short lines with either line end, and a few huge lines; and the
// loading pass over a huge title, of text or mostly of NUL bytes (which the
// line rules drop), the first its yardstick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "description/description_reader.h"
#include "platform/memory_console.h"
#include "run/run_context.h"

namespace tolva {
namespace {

// Hands out one text in place, as much per read as the reader asks for, as
// a file does. (The platform's disk in memory copies a file when it is
// opened and digests it for its version: time that is not the pass's.)
class ViewedInputFile final : public InputFile {
 public:
  explicit ViewedInputFile(std::string_view bytes) : bytes_(bytes) {}
  ReadResult read(std::span<char> buffer) override {
    const ReadResult got = readAt(pos_, buffer);
    pos_ += got.count;
    return got;
  }
  ReadResult readAt(std::uint64_t offset, std::span<char> buffer) override {
    if (offset >= bytes_.size()) return {};
    const std::size_t count = std::min<std::size_t>(buffer.size(), bytes_.size() - offset);
    std::memcpy(buffer.data(), bytes_.data() + offset, count);
    return {count, FailureCode::kNone};
  }
  VersionResult version() override { return {{bytes_.size(), {}}, FailureCode::kNone}; }
  FileIdentity identity() const override { return {}; }

 private:
  std::string_view bytes_;
  std::uint64_t pos_ = 0;
};

// A disk on which every path names the one text.
class OneTextDisk final : public FileSystem {
 public:
  explicit OneTextDisk(const std::string& bytes) : bytes_(bytes) {}
  Opened<InputFile> openForReading(std::string_view) override {
    return {std::make_unique<ViewedInputFile>(bytes_), FailureCode::kNone};
  }
  Opened<OutputFile> createForWriting(std::string_view) override {
    return {nullptr, FailureCode::kPathFileAccessError};
  }
  std::optional<FileIdentity> identify(std::string_view) override { return FileIdentity{}; }

 private:
  const std::string& bytes_;
};

constexpr std::string_view kHeader = "white\r\nblack\r\nyellow\r\nblue\r\nwhite\r\nblue\r\n2\r\nMenu\r\n";

// The header, then copies of one entry until about `size` bytes.
std::string repeated(std::string_view entry, std::size_t size) {
  std::string bytes(kHeader);
  bytes.reserve(size + entry.size());
  while (bytes.size() < size) bytes += entry;
  return bytes;
}

// A header and three entries whose description and command lines are huge.
std::string hugeLines(std::size_t size) {
  const std::string line((size / 6) - 8, 'x');
  std::string bytes(kHeader);
  for (int i = 0; i < 3; ++i) bytes += line + "\r\n" + line + "\r\n" + std::to_string(i) + "\r\n";
  return bytes;
}

void countOver(benchmark::State& state, const std::string& bytes) {
  OneTextDisk files(bytes);
  MemoryConsole console;
  const Platform platform{console, files};
  std::int64_t entries = 0;
  for (auto _ : state) {
    RunContext run(platform);
    run.state.descriptionPath = "m.mnu";
    entries = countEntries(run);
    benchmark::DoNotOptimize(entries);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["entries"] = static_cast<double>(entries);
}

constexpr std::size_t kSize = std::size_t{64} << 20;

void BM_ShortLinesCrLf(benchmark::State& state) {
  static const std::string bytes = repeated("Edit the diary\r\nedit diary.txt\r\ne\r\n", kSize);
  countOver(state, bytes);
}

void BM_ShortLinesLoneCr(benchmark::State& state) {
  static const std::string bytes = repeated("Edit the diary\redit diary.txt\re\r", kSize);
  countOver(state, bytes);
}

void BM_VeryShortLinesCrLf(benchmark::State& state) {
  static const std::string bytes = repeated("ab\r\nc\r\nk\r\n", kSize);
  countOver(state, bytes);
}

void BM_MixedLineEnds(benchmark::State& state) {
  static const std::string bytes = repeated("  Edit the diary  \r\nedit diary.txt\r  e \r\n", kSize);
  countOver(state, bytes);
}

void BM_FewHugeLines(benchmark::State& state) {
  static const std::string bytes = hugeLines(kSize);
  countOver(state, bytes);
}

// A header whose title is `size` bytes of `fill` between two letters, and
// one entry.
std::string hugeTitle(std::size_t size, char fill) {
  std::string bytes = "white\r\nblack\r\nyellow\r\nblue\r\nwhite\r\nblue\r\n2\r\nT";
  bytes.append(size, fill);
  bytes += "T\r\nEdit the diary\r\nedit diary.txt\r\ne\r\n";
  return bytes;
}

void loadOver(benchmark::State& state, const std::string& bytes) {
  OneTextDisk files(bytes);
  MemoryConsole console;
  const Platform platform{console, files};
  for (auto _ : state) {
    RunContext run(platform);
    run.state.descriptionPath = "m.mnu";
    LoadedDescription loaded;
    loadDescription(run, 1, loaded);
    benchmark::DoNotOptimize(loaded.menuWidth);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_LoadHugeTitle(benchmark::State& state) {
  static const std::string bytes = hugeTitle(kSize, 'x');
  loadOver(state, bytes);
}

void BM_LoadHugeTitleOfNuls(benchmark::State& state) {
  static const std::string bytes = hugeTitle(kSize, '\0');
  loadOver(state, bytes);
}

BENCHMARK(BM_ShortLinesCrLf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortLinesLoneCr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VeryShortLinesCrLf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedLineEnds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FewHugeLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHugeTitle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHugeTitleOfNuls)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolva
