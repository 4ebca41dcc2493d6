// The 80x25 screen drawn on one canvas, from the cells the library leaves
// (a CP437 character and an attribute each). Cells are whole device pixels,
// twice as high as wide, as many as the width the screen has allows, so
// that the screen scales and a line or block character (drawn from the
// library's own rectangles for that cell size) runs on unbroken into the
// next cell. Only the cells that changed are drawn again. The screen's text
// is kept, row by row, in an element of its own for screen readers.
'use strict';

const kColumns = 80;
const kRows = 25;
const kCells = kColumns * kRows;
const kNoCursor = 255;
// A VGA screen shows a blinking character for about half a second, then the
// bare background for as long.
const kBlinkMs = 450;

class ScreenCanvas {
  // basics: the library's screenBasics(); glyphRects(width, height): the
  // library's rectangles for a cell size.
  constructor(canvas, textElement, basics, glyphRects) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d', { alpha: false });
    this.textElement = textElement;
    this.colours = basics.palette.map(([r, g, b]) => `rgb(${r},${g},${b})`);
    this.characters = basics.characters;
    this.isLine = new Array(256).fill(false);
    basics.lineCharacters.forEach((byte) => { this.isLine[byte] = true; });
    this.glyphRectsOf = glyphRects;
    this.cells = null;       // what is drawn now
    this.cursor = -1;
    this.cellWidth = 0;
    this.blinkHidden = false;
    this.blinkTimer = 0;
  }

  // The cell size for a screen at most `cssWidth` CSS pixels wide.
  fit(cssWidth) {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(4, Math.floor((cssWidth * ratio) / kColumns));
    if (width === this.cellWidth) return;
    this.cellWidth = width;
    this.cellHeight = 2 * width;
    this.glyphs = this.glyphRectsOf(width, this.cellHeight);
    this.canvas.width = kColumns * width;
    this.canvas.height = kRows * this.cellHeight;
    this.canvas.style.width = `${this.canvas.width / ratio}px`;
    this.canvas.style.height = `${this.canvas.height / ratio}px`;
    const context = this.context;
    context.font = `${Math.round(0.8 * this.cellHeight)}px "DejaVu Sans Mono", "Liberation Mono", monospace`;
    context.textAlign = 'center';
    context.textBaseline = 'alphabetic';
    // The text sits in its cell as in a line box of the cell's height.
    const metrics = context.measureText('Mg');
    const ascent = metrics.fontBoundingBoxAscent;
    this.baseline = Math.round((this.cellHeight - ascent - metrics.fontBoundingBoxDescent) / 2 + ascent);
    this.cursorHeight = Math.max(1, Math.round(0.15 * this.cellHeight));
    if (this.cells) this.draw(this.cells, true);
  }

  // Draws the screen: every cell when `whole`, else the cells that changed.
  draw(cells, whole) {
    const old = this.cells;
    this.cells = cells;
    const cursor = cells[2 * kCells] === kNoCursor ? -1 : cells[2 * kCells] * kColumns + cells[2 * kCells + 1];
    const oldCursor = old ? (old[2 * kCells] === kNoCursor ? -1 : old[2 * kCells] * kColumns + old[2 * kCells + 1]) : -1;
    this.cursor = cursor;
    let blinking = false;
    for (let i = 0; i < kCells; ++i) {
      const attribute = cells[2 * i + 1];
      if (attribute & 0x80) blinking = true;
      const same = !whole && old && old[2 * i] === cells[2 * i] && old[2 * i + 1] === attribute &&
        (i === cursor) === (i === oldCursor);
      if (!same) this.drawCell(i, i === cursor);
    }
    if (whole || !old || this.textChanged(old, cells)) this.textElement.textContent = this.rowsText(cells);
    this.blinkWhile(blinking);
  }

  drawCell(i, cursor) {
    const context = this.context;
    const character = this.cells[2 * i];
    const attribute = this.cells[2 * i + 1];
    const x = (i % kColumns) * this.cellWidth;
    const y = Math.floor(i / kColumns) * this.cellHeight;
    const foreground = this.colours[attribute & 0x0f];
    context.fillStyle = this.colours[(attribute >> 4) & 0x07];
    context.fillRect(x, y, this.cellWidth, this.cellHeight);
    const hidden = (attribute & 0x80) && this.blinkHidden;
    context.fillStyle = foreground;
    if (this.isLine[character]) {
      if (!hidden) for (const [rx, ry, w, h] of this.glyphs[character]) context.fillRect(x + rx, y + ry, w, h);
    } else if (!hidden && this.characters[character] !== ' ') {
      context.save();
      context.beginPath();
      context.rect(x, y, this.cellWidth, this.cellHeight);
      context.clip();
      context.fillText(this.characters[character], x + this.cellWidth / 2, y + this.baseline);
      context.restore();
    }
    if (cursor) context.fillRect(x, y + this.cellHeight - this.cursorHeight, this.cellWidth, this.cursorHeight);
  }

  textChanged(old, cells) {
    for (let i = 0; i < kCells; ++i) if (old[2 * i] !== cells[2 * i]) return true;
    return false;
  }

  // The screen's rows as text, without the blanks at their ends.
  rowsText(cells) {
    const rows = [];
    for (let row = 0; row < kRows; ++row) {
      let text = '';
      for (let column = 0; column < kColumns; ++column) text += this.characters[cells[2 * (row * kColumns + column)]];
      rows.push(text.trimEnd());
    }
    return rows.join('\n');
  }

  // Blinking cells are drawn again in turns while there are any.
  blinkWhile(blinking) {
    if (blinking && !this.blinkTimer) {
      this.blinkTimer = setInterval(() => {
        this.blinkHidden = !this.blinkHidden;
        for (let i = 0; i < kCells; ++i) if (this.cells[2 * i + 1] & 0x80) this.drawCell(i, i === this.cursor);
      }, kBlinkMs);
    } else if (!blinking && this.blinkTimer) {
      clearInterval(this.blinkTimer);
      this.blinkTimer = 0;
      this.blinkHidden = false;
    }
  }
}
