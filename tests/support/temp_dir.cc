/*
 * Gives a test a scratch directory tied to the life of one object. The constructor claims the
 * directory and sets its path; the helpers resolve relative names below that path, and the
 * destructor removes the tree. Failing to get a directory throws, while cleanup ignores errors,
 * since a destructor must not throw.
 */
#include "tests/support/temp_dir.h"

#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <stdexcept>
#include <system_error>

namespace tolva::testing {

// A new directory of a random name, made by this call alone: creating it
// fails when the name is taken, and then the next name is tried.
TempDir::TempDir() {
  std::random_device seed;
  std::mt19937_64 names(seed());
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The remainder has at most twelve digits and is not padded: a draw of 5'000'000'000'042 gives
    // tolva-test-42.
    const auto candidate = base / ("tolva-test-" + std::to_string(names() % 1'000'000'000'000u));
    std::error_code failed;
    if (std::filesystem::create_directory(candidate, failed)) {
      path_ = candidate;
      return;
    }
    // A directory already there makes the call return false with no error set, so the loop goes on
    // to another name.
    if (failed) throw std::runtime_error("cannot make a temporary directory: " + failed.message());
  }
  throw std::runtime_error("no free name for a temporary directory");
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Restore search and write rights that a test took away, so all can go.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // The walk reports a folder before entering it, so its rights are back when increment opens
    // it.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::write(std::string_view relative, std::string_view bytes) const {
  const auto file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string TempDir::read(std::string_view relative) const { return readFile(path_ / relative); }

bool TempDir::exists(std::string_view relative) const {
  std::error_code ignored;
  // Looks at the link itself, so a dangling symbolic link counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(path_ / relative, ignored));
}

std::string TempDir::listing(std::string_view relative) const {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_ / relative)) {
    names.insert(entry.path().filename().string());
  }
  // Entries b and a give "a\nb\n"; an empty folder gives an empty string.
  std::string out;
  for (const auto& name : names) out += name + "\n";
  return out;
}

}  // namespace tolva::testing
