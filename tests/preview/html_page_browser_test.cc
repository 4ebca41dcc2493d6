// The page of the demo menu as a real browser draws it: chromium renders
// it headless, and the screenshot is read back with libpng.
#include <png.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/host_platform.h"
#include "preview/batch/batch_program_limit.h"
#include "preview/machine/key_press_run.h"
#include "preview/menu/html_page.h"
#include "preview/screen/vga_palette.h"
#include "preview/source/compile_description.h"
#include "tests/support/process.h"
#include "tests/preview/preview_support.h"
#include "tests/support/temp_dir.h"

namespace tolva::testing {
namespace {

using preview::kCellHeight;
using preview::kCellWidth;
using preview::Rgb;

constexpr int kWindowWidth = 840;   // wider and taller than the screen, so
constexpr int kWindowHeight = 560;  // that the page shows around it
constexpr Rgb kPage = {0x30, 0x30, 0x30};

std::string findChromium() {
  const char* path = std::getenv("PATH");
  std::stringstream directories(path != nullptr ? path : "");
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    for (const char* name : {"chromium", "chromium-browser"}) {
      const std::string candidate = directory + "/" + name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
  }
  return {};
}

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  Rgb at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

bool readPng(const std::string& path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  image.format = PNG_FORMAT_RGB;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
}

bool same(const Rgb& a, const Rgb& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

int distance(const Rgb& a, const Rgb& b) {
  return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

std::string describe(const Rgb& c) {
  return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

// The pixel of a cell closest to a colour, by distance.
int closestInCell(const Picture& picture, int row, int column, const Rgb& colour) {
  int best = 1 << 30;
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      best = std::min(best, distance(picture.at(column * kCellWidth + x, row * kCellHeight + y), colour));
    }
  }
  return best;
}

bool allInCell(const Picture& picture, int row, int column, const Rgb& colour) {
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      if (!same(picture.at(column * kCellWidth + x, row * kCellHeight + y), colour)) return false;
    }
  }
  return true;
}

// The screen the preview computes for the demo, compiled as tolva compiles
// it from the examples directory.
bool demoScreen(preview::Screen& screen) {
  char here[4096];
  if (::getcwd(here, sizeof here) == nullptr || ::chdir(TOLVA_SOURCE_DIR "/examples") != 0) return false;
  const auto host = makeHostPlatform();
  const preview::CompiledDescription compiled = preview::compileDescription(host->dosFiles(), "demo", preview::kBatchProgramLimit);
  const bool back = ::chdir(here) == 0;
  if (!back || compiled.outcome != preview::CompiledDescription::Outcome::kCompiled) return false;
  preview::KeyPressRun batch(compiled.batchProgram, "DEMO.BTM");
  if (!batch.runToKeyWait()) return false;
  screen = batch.machine().screen();
  return true;
}

// Writes the demo's page with tolva-preview and has chromium draw it; empty
// when chromium is not installed.
std::string screenshotOfDemo(const TempDir& dir, Picture& picture) {
  const std::string chromium = findChromium();
  if (chromium.empty()) return "chromium is not installed";
  const std::string page = (dir.path() / "demo.html").string();
  const Finished preview = runPipedProgram(TOLVA_PREVIEW_BINARY, TOLVA_SOURCE_DIR "/examples", {"demo", "--html", page});
  EXPECT_EQ(preview.exitStatus, 0) << preview.err;

  const std::string shot = (dir.path() / "shot.png").string();
  std::vector<std::string> args = {"--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                                   "--disable-background-networking", "--disable-component-update", "--disable-sync",
                                   "--hide-scrollbars", "--force-device-scale-factor=1",
                                   "--user-data-dir=" + (dir.path() / "profile").string(),
                                   "--screenshot=" + shot,
                                   "--window-size=" + std::to_string(kWindowWidth) + "," + std::to_string(kWindowHeight)};
  if (::geteuid() == 0) args.push_back("--no-sandbox");
  args.push_back("file://" + page);
  const Finished browser = runPipedProgram(chromium, dir.path(), args);
  EXPECT_EQ(browser.exitStatus, 0) << browser.err;
  EXPECT_TRUE(readPng(shot, picture)) << "no screenshot at " << shot;
  EXPECT_EQ(picture.width, kWindowWidth);
  EXPECT_EQ(picture.height, kWindowHeight);
  return {};
}

// The demo's box: rows 6 to 16, columns 28 to 50, bright yellow on blue,
// filled blue inside.
constexpr int kTop = 6, kBottom = 16, kLeft = 28, kRight = 50;

TEST(HtmlPageInBrowser, DemoScreenIs80By25CellsWithTheBoxInItsColours) {
  TempDir dir;
  Picture picture;
  if (const std::string skip = screenshotOfDemo(dir, picture); !skip.empty()) GTEST_SKIP() << skip;
  ASSERT_FALSE(::testing::Test::HasFailure());

  // What the preview's own screen holds, cell by cell.
  preview::Screen screen;
  ASSERT_TRUE(demoScreen(screen));

  // 25 rows of 80 cells: each cell's top left pixel has its background, and
  // the page begins right after the last column and the last row.
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      const Rgb want = preview::kVgaPalette[preview::backgroundOf(screen.at(row, column).attribute)];
      const Rgb got = picture.at(column * kCellWidth, row * kCellHeight);
      ASSERT_TRUE(same(got, want)) << "cell " << row << "," << column << ": " << describe(got);
    }
  }
  for (int y = 0; y < 25 * kCellHeight; y += 7) EXPECT_TRUE(same(picture.at(80 * kCellWidth, y), kPage)) << y;
  for (int x = 0; x < 80 * kCellWidth; x += 7) EXPECT_TRUE(same(picture.at(x, 25 * kCellHeight), kPage)) << x;
  EXPECT_TRUE(same(picture.at(80 * kCellWidth - 1, 25 * kCellHeight - 1), preview::kVgaPalette[1]));

  const Rgb blue = preview::kVgaPalette[1];
  const Rgb brightYellow = preview::kVgaPalette[14];
  EXPECT_EQ(screen.at(kTop, kLeft).character, 0xC9);
  EXPECT_EQ(screen.at(kBottom, kRight).character, 0xBC);
  for (int row = kTop; row <= kBottom; ++row) {
    for (int column = kLeft; column <= kRight; ++column) {
      const bool frame = row == kTop || row == kBottom || column == kLeft || column == kRight;
      SCOPED_TRACE("cell " + std::to_string(row) + "," + std::to_string(column));
      if (frame) {
        EXPECT_LT(closestInCell(picture, row, column, brightYellow), 60) << "no line drawn in bright yellow";
        EXPECT_TRUE(same(picture.at(column * kCellWidth, row * kCellHeight), blue));
      } else if (row == screen.cursorRow() && column == screen.cursorColumn()) {
        // The cursor where INKEY waits: an underline in the cell's own
        // colour, black in a blue fill.
        EXPECT_TRUE(same(picture.at(column * kCellWidth + 5, row * kCellHeight + kCellHeight - 1),
                         preview::kVgaPalette[0]));
      } else if (screen.at(row, column).character == ' ') {
        EXPECT_TRUE(allInCell(picture, row, column, blue)) << "the fill is not plain blue";
      }
    }
  }
  // The title is bright white on blue.
  EXPECT_LT(closestInCell(picture, 8, 35, preview::kVgaPalette[15]), 60);
}

// The double lines of the box as a VGA screen draws them: each stroke found
// in the middle of a side runs on, pixel for pixel, through every row (or
// column) of that side, with no gap where one cell meets the next.
TEST(HtmlPageInBrowser, BoxLinesAreUnbrokenFromCellToCell) {
  TempDir dir;
  Picture picture;
  if (const std::string skip = screenshotOfDemo(dir, picture); !skip.empty()) GTEST_SKIP() << skip;
  ASSERT_FALSE(::testing::Test::HasFailure());
  const Rgb line = preview::kVgaPalette[14];
  auto inked = [&](int x, int y) { return distance(picture.at(x, y), line) < 60; };

  for (const int column : {kLeft, kRight}) {
    SCOPED_TRACE("the side at column " + std::to_string(column));
    const int middle = (kTop + kBottom) / 2 * kCellHeight + kCellHeight / 2;
    std::vector<int> strokes;
    for (int x = column * kCellWidth; x < (column + 1) * kCellWidth; ++x) {
      if (inked(x, middle)) strokes.push_back(x);
    }
    ASSERT_FALSE(strokes.empty()) << "no line in the middle of the side";
    for (const int x : strokes) {
      for (int y = (kTop + 1) * kCellHeight; y < kBottom * kCellHeight; ++y) {
        ASSERT_TRUE(inked(x, y)) << "gap at x " << x << ", y " << y << " (row " << y / kCellHeight << ")";
      }
    }
  }
  for (const int row : {kTop, kBottom}) {
    SCOPED_TRACE("the side at row " + std::to_string(row));
    const int middle = (kLeft + kRight) / 2 * kCellWidth + kCellWidth / 2;
    std::vector<int> strokes;
    for (int y = row * kCellHeight; y < (row + 1) * kCellHeight; ++y) {
      if (inked(middle, y)) strokes.push_back(y);
    }
    ASSERT_FALSE(strokes.empty()) << "no line in the middle of the side";
    for (const int y : strokes) {
      for (int x = (kLeft + 1) * kCellWidth; x < kRight * kCellWidth; ++x) {
        ASSERT_TRUE(inked(x, y)) << "seam at x " << x << " (column " << x / kCellWidth << "), y " << y;
      }
    }
  }
}

}  // namespace
}  // namespace tolva::testing
