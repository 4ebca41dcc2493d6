// The page's menus: descriptions kept by name on a disk of their own, each
// compiled by tolva's own run and previewed as tolva-preview previews it,
// with the screen left as cells for the page to draw.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory_file_system.h"
#include "platform/memory_host_files.h"
#include "preview/batch/dos_drives.h"
#include "preview/menu/menu_stack.h"
#include "preview/source/compile_description.h"
#include "preview/screen/cp437.h"
#include "preview/screen/screen.h"

namespace tolva::web {

// The screen as the page draws it: a character and an attribute for each
// cell, row by row, then the row and column of the cursor shown (255 and
// 255 when none is).
inline constexpr std::size_t kScreenBytes = 2 * preview::kScreenRows * preview::kScreenColumns + 2;
inline constexpr std::uint8_t kNoCursor = 255;
using ScreenBytes = std::array<std::uint8_t, kScreenBytes>;

class MenuWorkshop {
 public:
  // Keeps the text edited (UTF-8) under name as the bytes of a DOS text
  // file. A name is a DOS path from the root of drive C, where the page's
  // disk is: "main.mnu", "menus\games.mnu".
  void put(std::string_view name, std::string_view utf8);
  void remove(std::string_view name);

  // Compiles the description kept under name as tolva does and leaves in
  // screen() the screen 4DOS shows as the menu waits for its key, or what
  // tolva prints as it rejects the description. Returns, as JSON, the
  // outcome and the batch program's name. The rest of what the page shows
  // comes from report(), which may wait until the screen is painted.
  std::string start(std::string_view name, bool echoOn);
  // What tolva and tolva-preview make of the description started last, as
  // JSON: what tolva prints as it rejects it and tolva-preview's
  // explanation of that at its lines (or, for a name tolva writes nothing
  // for, tolva-preview's sentence), the role of each line, and for a menu
  // tolva writes its keys and warnings.
  std::string report();
  // The key named (as --key names it) pressed in the menu that waits, as
  // 4DOS goes on from key to key: into the menus of the system a key starts
  // and back, to the prompt when the last one ends (then a key starts the
  // menu started last again). Returns, as JSON, what the key did, which menu
  // waits and its warnings; the screen 4DOS then shows is left in screen().
  std::string press(std::string_view keyName);
  // The tree of the menus the one started last reaches, as --tree shows it, as JSON.
  std::string tree();
  const ScreenBytes& screen() const { return screen_; }
  // The program tolva writes from the description started last; empty when
  // it writes none.
  const std::string& batchProgram() const { return compiled_.batchProgram; }
  // The bytes kept under name.
  std::string description(std::string_view name);
  // Why tolva refuses a description by this name before it reads it, as
  // tolva-preview explains it (UTF-8); empty when tolva takes the name.
  static std::string nameFault(std::string_view name);

 private:
  void keepScreen(const preview::Screen& screen, bool showCursor);
  std::string stackJson(std::string_view key);
  std::string refusalText();
  bool compiled() const;

  MemoryFileSystem disk_;
  // The same files by host path, the folder of the menus being drive C.
  MemoryHostFiles hostFiles_{disk_};
  std::unique_ptr<preview::DosDrives> drives_;
  std::unique_ptr<preview::MenuStack> menus_;  // the menu started last, as 4DOS runs it
  std::string startLine_;                      // its menu line as it first waits
  // The description started last, and what tolva made of it.
  std::string name_;  // as DOS has it: code page 437, a backslash between names
  bool echoOn_ = false;
  preview::CompiledDescription compiled_;
  // The characters CP437 does not have, by the disk's key of each menu.
  std::map<std::string, std::vector<preview::Cp437Text::Missing>, std::less<>> missing_;
  ScreenBytes screen_{};
};

}  // namespace tolva::web
