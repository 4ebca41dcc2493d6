// The page's glue: it hands the editor's text to Tolva's library (built to
// WebAssembly in tolva-web.js) and shows what comes back. Everything Tolva
// decides (the compile, the screen, the warnings, the keys, the code page) is
// decided there; this file only moves text and bytes between it and the page.
'use strict';

const page = {
  editor: document.getElementById('editor'),
  fileName: document.getElementById('file-name'),
  holder: document.getElementById('screen-holder'),
  answer: document.getElementById('answer'),
  reportBox: document.getElementById('report-box'),
  report: document.getElementById('report'),
  warnings: document.getElementById('warnings'),
  missing: document.getElementById('missing'),
  keys: document.getElementById('keys-holder'),
  saveBatch: document.getElementById('save-batch'),
  saveDescription: document.getElementById('save-description'),
  keyName: document.getElementById('key-name'),
  echo: document.getElementById('echo'),
  howShown: document.getElementById('how-shown'),
};

let tolva = null;          // the library, once loaded
let descriptionName = tolvaDemo.name;
let last = null;           // what the library said about the text now in the editor

// A string for the library, in its memory; the caller frees it.
function libraryString(text) {
  const size = tolva.lengthBytesUTF8(text) + 1;
  const pointer = tolva._malloc(size);
  tolva.stringToUTF8(text, pointer, size);
  return pointer;
}

function libraryShow(key) {
  const text = libraryString(page.editor.value);
  const name = libraryString(descriptionName);
  const keyText = libraryString(key || '');
  try {
    return JSON.parse(tolva.UTF8ToString(tolva._tolva_show(text, name, keyText, page.echo.checked ? 1 : 0)));
  } finally {
    [text, name, keyText].forEach((pointer) => tolva._free(pointer));
  }
}

function libraryBytes(data, size) {
  return tolva.HEAPU8.slice(data(), data() + size());
}

// Puts the editor's cursor at a line and column (both from 1).
function goToPlace(line, column) {
  const lines = page.editor.value.split('\n');
  let offset = 0;
  for (let i = 0; i < Math.min(line - 1, lines.length); ++i) offset += lines[i].length + 1;
  offset += Math.max(0, (column || 1) - 1);
  page.editor.focus();
  page.editor.setSelectionRange(offset, offset);
  const lineHeight = page.editor.scrollHeight / Math.max(1, lines.length);
  page.editor.scrollTop = Math.max(0, (line - 3) * lineHeight);
}

function listItem(text, line, column) {
  const item = document.createElement('li');
  item.textContent = text;
  if (line > 0) {
    item.dataset.line = line;
    item.addEventListener('click', () => goToPlace(line, column));
  }
  return item;
}

function showMissing(missing) {
  page.missing.replaceChildren(...missing.map((m) => listItem(
    `line ${m.line}, column ${m.column}: ${m.character} (U+${m.code.toString(16).toUpperCase().padStart(4, '0')}) ` +
    'is not in code page 437 and is written as ?', m.line, m.column)));
}

// The editor's text is shown again at the next frame after it changes,
// unless something shows it sooner.
let pendingFrame = 0;
function scheduleUpdate() {
  if (!pendingFrame) pendingFrame = requestAnimationFrame(() => { pendingFrame = 0; update(); });
}

function show(result) {
  if (pendingFrame) {
    cancelAnimationFrame(pendingFrame);
    pendingFrame = 0;
  }
  last = result;
  showMissing(result.missing);
  const compiled = result.outcome === 'compiled';
  page.reportBox.hidden = compiled;
  page.report.textContent = compiled ? '' : (result.console || `Tolva writes no batch program (${result.outcome}).`);
  page.saveBatch.disabled = !compiled;
  page.saveBatch.textContent = compiled ? `Download ${result.batchName}` : 'Download the .btm';
  page.holder.classList.toggle('stale', !compiled);
  if (compiled) {
    page.holder.innerHTML = result.screen;
    page.howShown.innerHTML = result.howShown;
    const warnings = result.warnings.map((w) => listItem(w.shown, w.descriptionLine || 0, 1));
    if (warnings.length === 0) warnings.push(listItem('None: the menu does what it says.', 0, 0));
    page.warnings.replaceChildren(...warnings);
    page.keys.innerHTML = result.keys;
  }
  page.answer.textContent = '';
}

function update() {
  show(libraryShow(''));
}

// A key on the screen, named as tolva-preview's --key names it.
const namedKeys = {
  ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right', PageUp: 'PgUp', PageDown: 'PgDn',
  Insert: 'Ins', Delete: 'Del', Escape: 'Esc', Enter: 'Enter', Tab: 'Tab', Backspace: 'Backspace',
  Home: 'Home', End: 'End',
};
function keyNameOf(event) {
  const named = namedKeys[event.key] || (/^F([1-9]|1[0-2])$/.test(event.key) ? event.key : null);
  if (named) {
    if (event.altKey) return `Alt-${named}`;
    if (event.ctrlKey) return `Ctrl-${named}`;
    if (event.shiftKey && named !== 'Backspace' && named !== 'Enter' && named !== 'Esc') return `Shift-${named}`;
    return named;
  }
  if ([...event.key].length !== 1) return null;  // Shift, Control and the like alone
  if (event.altKey && /^[a-z0-9=-]$/i.test(event.key)) return `Alt-${event.key.toUpperCase()}`;
  if (event.ctrlKey && /^[a-z]$/i.test(event.key)) return `Ctrl-${event.key.toUpperCase()}`;
  return event.key;
}

function press(name) {
  if (!tolva || !name) return;
  const result = libraryShow(name);
  show(result);
  if (result.outcome !== 'compiled') return;
  page.answer.textContent = result.unknownKey ? `No key is called ${result.unknownKey}` : result.press;
}

function download(name, bytes) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

function openBytes(name, bytes) {
  const data = tolva._malloc(Math.max(1, bytes.length));
  tolva.HEAPU8.set(bytes, data);
  page.editor.value = tolva.UTF8ToString(tolva._tolva_text_of_cp437(data, bytes.length));
  tolva._free(data);
  descriptionName = name;
  page.fileName.textContent = name;
  update();
}

async function openFile(file) {
  if (file) openBytes(file.name, new Uint8Array(await file.arrayBuffer()));
}

function hexBytes(hex) {
  const bytes = new Uint8Array(hex.length / 2);
  for (let i = 0; i < bytes.length; ++i) bytes[i] = parseInt(hex.substr(2 * i, 2), 16);
  return bytes;
}

function wire() {
  page.editor.addEventListener('input', scheduleUpdate);
  page.holder.addEventListener('keydown', (event) => {
    const name = keyNameOf(event);
    if (!name) return;
    event.preventDefault();
    press(name);
  });
  page.holder.addEventListener('mousedown', () => page.holder.focus());
  document.getElementById('press').addEventListener('click', () => press(page.keyName.value.trim()));
  page.echo.addEventListener('change', update);
  page.keyName.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') press(page.keyName.value.trim());
  });
  document.getElementById('open').addEventListener('change', (event) => openFile(event.target.files[0]));
  page.editor.addEventListener('dragover', (event) => { event.preventDefault(); page.editor.classList.add('dropping'); });
  page.editor.addEventListener('dragleave', () => page.editor.classList.remove('dropping'));
  page.editor.addEventListener('drop', (event) => {
    event.preventDefault();
    page.editor.classList.remove('dropping');
    openFile(event.dataTransfer.files[0]);
  });
  page.saveBatch.addEventListener('click', () => {
    update();
    if (last.outcome === 'compiled') {
      download(last.batchName, libraryBytes(tolva._tolva_batch_program, tolva._tolva_batch_program_size));
    }
  });
  page.saveDescription.addEventListener('click', () => {
    update();
    download(descriptionName, libraryBytes(tolva._tolva_description, tolva._tolva_description_size));
  });
}

createTolva().then((library) => {
  tolva = library;
  const style = document.createElement('style');
  style.textContent = tolva.UTF8ToString(tolva._tolva_screen_style());
  document.head.prepend(style);
  wire();
  openBytes(tolvaDemo.name, hexBytes(tolvaDemo.hex));
  const firstScreen = performance.now();
  window.tolvaFirstScreenMs = firstScreen;
  document.getElementById('timing').textContent =
    `First screen drawn ${Math.round(firstScreen)} ms after the page began to load.`;
  document.body.dataset.ready = 'yes';
});
