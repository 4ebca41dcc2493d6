/*
 * Builds a standalone HTML page from a text screen: style sheet, 80x25 grid of cells, a note on
 * echo, key table and warnings. htmlPage joins the parts in order, and the public ones can also be
 * used one by one. The style sheet and the screen depend on each other, because htmlScreen writes
 * class names and relies on a grid that htmlStyleSheet defines. Text from the batch program passes
 * through escaped, which also turns CP437 into UTF-8.
 */
#include "preview/menu/html_page.h"

#include <array>
#include <cstdio>

#include "preview/menu/menu_preview.h"
#include "preview/screen/cp437.h"
#include "preview/screen/line_glyphs.h"
#include "preview/screen/vga_palette.h"

namespace tolva::preview {
namespace {

std::string hexColour(const Rgb& rgb) {
  // Room for "#", six hex digits and the closing null. Red 170, green 85 and blue 0 give
  // "#aa5500".
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
  return text;
}

// Text from the batch program is CP437; the page is UTF-8.
std::string escaped(std::string_view bytes) {
  std::string out;
  for (const char byte : bytes) {
    switch (byte) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      // The cast matters where char is signed: without it a byte above 127 would turn into a
      // negative number before the CP437 lookup.
      default: appendUtf8(out, unicodeOfCp437(static_cast<std::uint8_t>(byte)));
    }
  }
  return out;
}

}  // namespace

std::string htmlStyleSheet() {
  const std::string width = std::to_string(kCellWidth) + "px";
  const std::string height = std::to_string(kCellHeight) + "px";
  // The grid is 800 by 500 pixels with no margin, so the cell at row 2, column 5 starts at x 50, y
  // 40. The 80 and 25 written here must agree with kScreenColumns and kScreenRows, by which
  // htmlScreen lays out the cells. Line glyphs are filled with currentColor, so they take their
  // cell's colour and blink with it. The note's text is 768 pixels wide at most, which with 16 of
  // padding on each side matches the screen's width.
  std::string css =
      "html,body{margin:0;padding:0;background:" + std::string(kPageBackground) +
      ";color:#e0e0e0;font-family:sans-serif}\n"
      "#screen{display:grid;grid-template-columns:repeat(80," + width + ");grid-template-rows:repeat(25," +
      height + ");width:" + std::to_string(80 * kCellWidth) + "px;height:" + std::to_string(25 * kCellHeight) +
      "px;margin:0;font-family:\"DejaVu Sans Mono\",\"Liberation Mono\",monospace;font-size:16px;line-height:" +
      height + "}\n"
      "#screen span{display:block;width:" + width + ";height:" + height +
      ";overflow:hidden;white-space:pre;text-align:center}\n"
      "#screen span.cursor{box-shadow:inset 0 -3px 0 currentColor}\n"
      "#screen svg{display:block;fill:currentColor;shape-rendering:crispEdges}\n"
      // A VGA screen shows a blinking character for about half a second,
      // then the bare background for as long.
      "#screen span.blink{animation:blink 0.9s step-end infinite}\n"
      "@keyframes blink{50%{color:transparent}}\n"
      "p.how code{white-space:nowrap}\n"
      "p.how{margin:0;padding:8px 16px;max-width:" + std::to_string(80 * kCellWidth - 32) + "px}\n"
      "section{padding:8px 16px}\n"
      "table{border-collapse:collapse}\n"
      "td,th{border:1px solid #808080;padding:2px 8px;text-align:left;font-family:monospace}\n";
  // Makes the classes f0 to f15 and b0 to b15, which htmlScreen names from a cell's foreground and
  // background numbers.
  for (int i = 0; i < 16; ++i) {
    css += ".f" + std::to_string(i) + "{color:" + hexColour(kVgaPalette[i]) + "}";
    css += ".b" + std::to_string(i) + "{background:" + hexColour(kVgaPalette[i]) + "}\n";
  }
  return css;
}

namespace {

// A line or block character as an SVG of its pixels, so that lines join
// from cell to cell; computed once per character.
const std::string& lineGlyphSvg(std::uint8_t character) {
  // Lives as long as the program and never changes its size, so the returned references stay
  // valid.
  static std::array<std::string, 256> svgs;
  std::string& svg = svgs[character];
  // An empty string means not drawn yet. A finished one has at least its svg tags, even when the
  // character has no rectangles.
  if (svg.empty()) {
    svg = "<svg width=\"" + std::to_string(kCellWidth) + "\" height=\"" + std::to_string(kCellHeight) + "\"><path d=\"";
    for (const PixelRect& rect : lineGlyphRects(character, kCellWidth, kCellHeight)) {
      // One closed outline for each rectangle: x 0, y 9, width 10 and height 2 give "M0
      // 9h10v2h-10z", where z draws the left side.
      svg += "M" + std::to_string(rect.x) + " " + std::to_string(rect.y) + "h" + std::to_string(rect.width) + "v" +
             std::to_string(rect.height) + "h-" + std::to_string(rect.width) + "z";
    }
    svg += "\"/></svg>";
  }
  return svg;
}

}  // namespace

std::string htmlScreen(const Screen& screen, bool showCursor) {
  std::string out = "<div id=\"screen\">";
  // The grid places spans in the order they come, so every cell must give exactly one span, blanks
  // included. Leaving one out would shift all the cells after it.
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const Cell& cell = screen.at(row, column);
      out += "<span class=\"f" + std::to_string(foregroundOf(cell.attribute)) + " b" +
             std::to_string(backgroundOf(cell.attribute));
      if (blinks(cell.attribute)) out += " blink";
      if (showCursor && row == screen.cursorRow() && column == screen.cursorColumn()) out += " cursor";
      out += "\">";
      if (isLineGlyph(cell.character)) {
        out += lineGlyphSvg(cell.character);
      } else {
        // The length of 1 is given because the character is a single byte with no null after it,
        // and may itself be 0.
        out += escaped(std::string_view(reinterpret_cast<const char*>(&cell.character), 1));
      }
      out += "</span>";
    }
    // Only makes the source readable: a grid container does not render text that is nothing but
    // white space.
    out += '\n';
  }
  out += "</div>\n";
  return out;
}

// Which start of the menu the screen shows, and how bit 7 is shown, in the
// page's own words (plain ASCII, so no escaping).
std::string htmlHowShown(bool echoOn) {
  const std::string echo =
      echoOn ? "Shown as 4DOS runs the menu typed at its prompt (<code>--echo on</code>): batch echo is on, so "
               "every line is echoed over the menu before it runs; " +
                   std::string(kCleanStart) + "."
             : "Shown as 4DOS runs the menu started from a batch file that turned echo off, such as AUTOEXEC.BAT "
               "(<code>--echo off</code>, the default): the menu's own lines are not echoed. Typed at the 4DOS "
               "prompt, every line is echoed over the menu (<code>--echo on</code>).";
  return "<p class=\"how\">" + echo + " Cells with bit 7 of the colour set blink, as on a VGA text screen.</p>\n";
}

std::string htmlKeySection(const std::vector<KeyRow>& rows) {
  std::string out =
      "<section id=\"keys\"><h2>Keys</h2>\n<table><tr><th>Line</th><th>Key</th><th>Pressed as</th><th>Runs</th></tr>\n";
  for (const KeyRow& row : rows) {
    out += "<tr><td>" + (row.line == 0 ? std::string() : std::to_string(row.line)) + "</td><td>" + escaped(row.key) +
           "</td><td>" + escaped(row.pressedAs) + "</td><td>" + escaped(row.runs) + "</td></tr>\n";
  }
  out += "</table></section>\n";
  return out;
}

namespace {

std::string warningSection(const std::vector<std::string>& warnings) {
  // With no warnings the whole section is left out, heading included.
  if (warnings.empty()) return {};
  std::string out = "<section id=\"warnings\"><h2>Warnings</h2>\n<ul>\n";
  for (const std::string& warning : warnings) out += "<li>" + escaped(warning) + "</li>\n";
  out += "</ul></section>\n";
  return out;
}

}  // namespace

std::string htmlPage(const HtmlPageInput& input) {
  std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>" +
                     escaped(input.title) + ": menu preview</title>\n<style>\n" + htmlStyleSheet() +
                     "</style></head>\n<body>\n";
  // Must stay first in the body: anything placed before it would push the cells away from the
  // page's corner and spoil their computed pixel positions.
  page += htmlScreen(input.screen, input.showCursor);
  page += htmlHowShown(input.echoOn);
  // A null pointer leaves the key table out, while an empty list still gives a table with just its
  // heading row.
  if (input.keys != nullptr) page += htmlKeySection(*input.keys);
  page += warningSection(input.warnings);
  page += "</body></html>\n";
  return page;
}

}  // namespace tolva::preview
