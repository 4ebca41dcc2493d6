// The browser build's entry points. The page keeps its menus here by name
// (as typed, UTF-8) and asks what tolva and tolva-preview make of one: the
// answers come back as JSON, the screen as cells in memory the page reads
// (menu_workshop.h). Strings in and out are UTF-8; a string returned stays
// valid until the next call.
#include <string>
#include <string_view>

#include "preview/screen/cp437.h"
#include "preview/screen/line_glyphs.h"
#include "preview/screen/vga_palette.h"
#include "web/json_text.h"
#include "web/menu_workshop.h"

namespace tolva::web {
namespace {

MenuWorkshop& workshop() {
  static MenuWorkshop menus;
  return menus;
}

// What the last call returned, kept for the page to read.
std::string& answer() {
  static std::string text;
  return text;
}

const char* answered(std::string text) {
  answer() = std::move(text);
  return answer().c_str();
}

// The sixteen colours, the character of each CP437 byte, and which bytes
// are drawn as lines and blocks.
std::string screenBasicsJson() {
  std::vector<std::string> palette;
  for (const preview::Rgb& rgb : preview::kVgaPalette) {
    palette.push_back("[" + std::to_string(rgb.red) + "," + std::to_string(rgb.green) + "," + std::to_string(rgb.blue) + "]");
  }
  std::vector<std::string> characters;
  std::vector<std::string> lines;
  for (int byte = 0; byte < 256; ++byte) {
    std::string utf8;
    preview::appendUtf8(utf8, preview::unicodeOfCp437(static_cast<std::uint8_t>(byte)));
    characters.push_back(jsonString(utf8));
    if (preview::isLineGlyph(static_cast<std::uint8_t>(byte))) lines.push_back(std::to_string(byte));
  }
  return JsonObject()
      .raw("palette", jsonList(palette))
      .raw("characters", jsonList(characters))
      .raw("lineCharacters", jsonList(lines))
      .done();
}

// Each line and block character's pixels in a cell of width x height, as
// [x, y, width, height] rectangles, by byte.
std::string glyphRectsJson(int width, int height) {
  std::vector<std::string> glyphs;
  for (int byte = 0; byte < 256; ++byte) {
    std::vector<std::string> rects;
    for (const preview::PixelRect& r : preview::lineGlyphRects(static_cast<std::uint8_t>(byte), width, height)) {
      rects.push_back("[" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
                      std::to_string(r.height) + "]");
    }
    glyphs.push_back(jsonList(rects));
  }
  return jsonList(glyphs);
}

}  // namespace
}  // namespace tolva::web

extern "C" {

// Keeps a description, or drops it.
void tolva_put(const char* name, const char* text) { tolva::web::workshop().put(name, text); }
void tolva_remove(const char* name) { tolva::web::workshop().remove(name); }

// Compiles the description kept under name and leaves the screen 4DOS
// shows; echoOn (0 or 1) runs the menu as typed at the 4DOS prompt, as
// --echo on does. Then the rest of what the page shows, and a key (as
// --key names it) pressed at the menu's key wait.
const char* tolva_start(const char* name, int echoOn) {
  return tolva::web::answered(tolva::web::workshop().start(name, echoOn != 0));
}
const char* tolva_report() { return tolva::web::answered(tolva::web::workshop().report()); }
const char* tolva_press(const char* keyName) { return tolva::web::answered(tolva::web::workshop().press(keyName)); }
const char* tolva_tree() { return tolva::web::answered(tolva::web::workshop().tree()); }

// The screen 4DOS shows now (kScreenBytes bytes, see menu_workshop.h).
const unsigned char* tolva_screen() { return tolva::web::workshop().screen().data(); }

// The bytes tolva writes from the description started last (none when it
// rejects it), and the bytes of a description kept.
const char* tolva_batch_program() { return tolva::web::workshop().batchProgram().data(); }
int tolva_batch_program_size() { return static_cast<int>(tolva::web::workshop().batchProgram().size()); }
const char* tolva_description(const char* name) {
  return tolva::web::answered(tolva::web::workshop().description(name));
}
int tolva_description_size() { return static_cast<int>(tolva::web::answer().size()); }

// Empty when tolva takes name (a DOS path) for a description; else why not,
// as tolva-preview says it.
const char* tolva_name_fault(const char* name) {
  return tolva::web::answered(tolva::web::MenuWorkshop::nameFault(name));
}

// A DOS text file opened in the page, as text for its editor.
const char* tolva_text_of_cp437(const char* bytes, int size) {
  return tolva::web::answered(
      tolva::preview::utf8TextOfCp437(std::string_view(bytes, static_cast<std::size_t>(size))));
}

// What the page needs to draw screens: see screenBasicsJson and glyphRectsJson.
const char* tolva_screen_basics() { return tolva::web::answered(tolva::web::screenBasicsJson()); }
const char* tolva_glyph_rects(int width, int height) {
  return tolva::web::answered(tolva::web::glyphRectsJson(width, height));
}

}  // extern "C"
