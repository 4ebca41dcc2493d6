// The page's menus: descriptions kept by name on a disk of their own, each
// compiled by tolva's own run and previewed as tolva-preview previews it,
// with the screen left as cells for the page to draw.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory_file_system.h"
#include "preview/cp437.h"
#include "preview/screen.h"

namespace tolva::web {

// The screen as the page draws it: a character and an attribute for each
// cell, row by row, then the row and column of the cursor shown (255 and
// 255 when none is).
inline constexpr std::size_t kScreenBytes = 2 * preview::kScreenRows * preview::kScreenColumns + 2;
using ScreenBytes = std::array<std::uint8_t, kScreenBytes>;

class MenuWorkshop {
 public:
  // Keeps the text edited (UTF-8) under name as the bytes of a DOS text file.
  void put(std::string_view name, std::string_view utf8);
  void remove(std::string_view name);

  // What tolva and tolva-preview make of the description kept under name,
  // as JSON: tolva's rejection and the line it is about, the role of each
  // line, and for a menu tolva writes its keys, warnings and what the key
  // named does. The screen shown is left in screen().
  std::string show(std::string_view name, std::string_view keyName, bool echoOn);
  const ScreenBytes& screen() const { return screen_; }
  // The program tolva wrote at the last show; empty when it wrote none.
  const std::string& batchProgram() const { return batchProgram_; }
  // The bytes kept under name.
  std::string description(std::string_view name);

 private:
  void keepScreen(const preview::Screen& screen, bool showCursor);

  MemoryFileSystem disk_;
  // The characters CP437 does not have, by the name as given.
  std::map<std::string, std::vector<preview::Cp437Text::Missing>, std::less<>> missing_;
  ScreenBytes screen_{};
  std::string batchProgram_;
};

}  // namespace tolva::web
