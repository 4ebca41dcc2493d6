// The description's editor: a plain text area with a gutter beside it that
// shows each line's number and what tolva takes it for (the library's
// layout of the lines), marks the lines that warnings and rejections are
// about, and shows lines that seem shifted or extra as such.
'use strict';

class DescriptionEditor {
  constructor(textarea, gutter) {
    this.textarea = textarea;
    this.gutter = gutter;
    this.shown = '';  // what the gutter shows now, to skip drawing it again
    textarea.addEventListener('scroll', () => { gutter.scrollTop = textarea.scrollTop; });
  }

  get value() {
    return this.textarea.value;
  }

  set value(text) {
    this.textarea.value = text;
    this.textarea.scrollTop = 0;
  }

  // layout: the library's; marks: line → 'error' or 'warning'.
  showLines(layout, marks) {
    // The empty rest after the last line end is no line of the file.
    const text = this.textarea.value;
    const count = text.split('\n').length - (text.endsWith('\n') ? 1 : 0);
    const rows = [];
    for (let line = 1; line <= count; ++line) {
      const role = layout.lines[line - 1];
      const mark = marks.get(line) || '';
      let text = role ? role.role : '';
      let fit = role ? role.fit : 'none';
      if (role && role.fit === 'shifted') text = `${role.seems}? (read as ${role.role})`;
      if (role && role.fit === 'extra') text = `one too many (read as ${role.role})`;
      if (role && line > layout.lines.length) fit = 'none';
      rows.push({ line, text, fit, mark });
    }
    const key = JSON.stringify(rows);
    if (key === this.shown) return;
    this.shown = key;
    this.gutter.replaceChildren(...rows.map((row) => {
      const item = document.createElement('div');
      item.className = `gutter-line ${row.fit.replace(' ', '-')} ${row.mark}`;
      item.dataset.line = row.line;
      const number = document.createElement('span');
      number.className = 'number';
      number.textContent = row.line;
      const mark = document.createElement('span');
      mark.className = 'mark';
      mark.textContent = row.mark === 'error' ? '✖' : row.mark === 'warning' ? '▲' : '';
      const role = document.createElement('span');
      role.className = 'role';
      role.textContent = row.text;
      item.append(number, mark, role);
      return item;
    }));
    this.gutter.scrollTop = this.textarea.scrollTop;
  }

  // Puts the caret at a line and column (both from 1; without a column, at
  // the line's first character that is not a blank) and shows the line.
  goTo(line, column) {
    const lines = this.textarea.value.split('\n');
    const index = Math.min(Math.max(line, 1), lines.length) - 1;
    let offset = 0;
    for (let i = 0; i < index; ++i) offset += lines[i].length + 1;
    const text = lines[index];
    const at = column > 0 ? column - 1 : Math.max(0, text.length - text.trimStart().length);
    offset += Math.min(at, text.length);
    this.textarea.focus();
    this.textarea.setSelectionRange(offset, offset);
    const lineHeight = parseFloat(getComputedStyle(this.textarea).lineHeight) || 19;
    const top = index * lineHeight;
    if (top < this.textarea.scrollTop || top > this.textarea.scrollTop + this.textarea.clientHeight - 2 * lineHeight) {
      this.textarea.scrollTop = Math.max(0, top - 3 * lineHeight);
    }
  }

  // The line the caret is on, from 1.
  caretLine() {
    return this.textarea.value.slice(0, this.textarea.selectionStart).split('\n').length;
  }
}
