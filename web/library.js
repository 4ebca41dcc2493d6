// The page's door to Tolva's library (tolva_web.cc, built to WebAssembly in
// tolva-web.js): strings in and out, bytes out, answers parsed from JSON.
// Everything Tolva decides is decided there; this file only moves text and
// bytes across.
'use strict';

class TolvaLibrary {
  constructor(module) {
    this.module = module;
  }

  static async load() {
    return new TolvaLibrary(await createTolva());
  }

  // Calls fn with each text as a string in the library's memory, freed after.
  withStrings(texts, fn) {
    const m = this.module;
    const pointers = texts.map((text) => {
      const size = m.lengthBytesUTF8(text) + 1;
      const pointer = m._malloc(size);
      m.stringToUTF8(text, pointer, size);
      return pointer;
    });
    try {
      return fn(...pointers);
    } finally {
      pointers.forEach((pointer) => m._free(pointer));
    }
  }

  text(pointer) {
    return this.module.UTF8ToString(pointer);
  }

  bytes(pointer, size) {
    return this.module.HEAPU8.slice(pointer, pointer + size);
  }

  put(name, text) {
    this.withStrings([name, text], (n, t) => this.module._tolva_put(n, t));
  }

  remove(name) {
    this.withStrings([name], (n) => this.module._tolva_remove(n));
  }

  json(pointer) {
    return JSON.parse(this.text(pointer));
  }

  // Compiles a menu kept and runs it to its key wait; report() then says
  // the rest, press() presses a key (named as --key names it) there.
  start(name, echoOn) {
    return this.json(this.withStrings([name], (n) => this.module._tolva_start(n, echoOn ? 1 : 0)));
  }

  report() {
    return this.json(this.module._tolva_report());
  }

  press(key) {
    return this.json(this.withStrings([key], (k) => this.module._tolva_press(k)));
  }

  // The tree of the menus the menu started last reaches, as --tree shows it.
  tree() {
    return this.json(this.module._tolva_tree());
  }

  // The screen 4DOS shows now: a character and an attribute per cell,
  // then the cursor's row and column (255 when none is shown).
  screen() {
    return this.bytes(this.module._tolva_screen(), 2 * 80 * 25 + 2);
  }

  batchProgram() {
    return this.bytes(this.module._tolva_batch_program(), this.module._tolva_batch_program_size());
  }

  description(name) {
    const pointer = this.withStrings([name], (n) => this.module._tolva_description(n));
    return this.bytes(pointer, this.module._tolva_description_size());
  }

  // Empty when tolva takes the name (a DOS path) for a description; else
  // why not, as tolva-preview says it.
  nameFault(name) {
    return this.withStrings([name], (n) => this.text(this.module._tolva_name_fault(n)));
  }

  textOfCp437(bytes) {
    const m = this.module;
    const data = m._malloc(Math.max(1, bytes.length));
    m.HEAPU8.set(bytes, data);
    try {
      return this.text(m._tolva_text_of_cp437(data, bytes.length));
    } finally {
      m._free(data);
    }
  }

  // The palette, the character of each CP437 byte, and the bytes drawn as lines.
  screenBasics() {
    return JSON.parse(this.text(this.module._tolva_screen_basics()));
  }

  // The rectangles of each line character in a cell of width x height pixels.
  glyphRects(width, height) {
    return JSON.parse(this.text(this.module._tolva_glyph_rects(width, height)));
  }
}
