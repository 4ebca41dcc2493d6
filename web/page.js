// The page's glue: it hands the menus to Tolva's library and shows what
// comes back (the screen, the rejection, the warnings, the keys, each
// line's role), and takes keys on the screen as 4DOS keys.
'use strict';

const $ = (id) => document.getElementById(id);
const page = {
  menuList: $('menu-list'), status: $('system-status'),
  holder: $('screen-holder'), canvas: $('screen'), screenText: $('screen-text'), menuLine: $('menu-line'),
  answer: $('answer'), keyName: $('key-name'), echo: $('echo'), howShown: $('how-shown'),
  rejectionBox: $('rejection-box'), rejectionHeading: $('rejection-heading'), explained: $('explained'), report: $('report'),
  folderNote: $('folder-note'), warningsHeading: $('warnings-heading'), keysHeading: $('keys-heading'),
  results: $('results'), warnings: $('warnings'), keysBox: $('keys-box'), keys: document.querySelector('#keys tbody'),
  menuName: $('menu-name'), nameProblem: $('name-problem'), rename: $('rename'), deleteMenu: $('delete-menu'),
  saveDescription: $('save-description'), saveBatch: $('save-batch'),
  editor: $('editor'), gutter: $('gutter'), layoutNote: $('layout-note'), missing: $('missing'),
  runningWarnings: $('running-warnings'), treeBox: $('tree-box'), tree: $('tree'), treeCount: $('tree-count'),
};

// A new menu starts as this: one choice that leaves to the 4DOS prompt.
const kNewMenu = 'bright white\nblue\nbright white\nblue\nbright yellow\nblue\n2\nNew menu\nQ  Quit to DOS\nquit\nq\n';

let library = null;
let system = null;
let editor = null;
let screen = null;
let last = null;  // what the library said of the menu being edited

function demoMenu() {
  const hex = tolvaDemo.hex;
  const bytes = new Uint8Array(hex.length / 2);
  for (let i = 0; i < bytes.length; ++i) bytes[i] = parseInt(hex.substr(2 * i, 2), 16);
  return { name: tolvaDemo.name, text: library.textOfCp437(bytes) };
}

// A button that takes the editor to a line of the description.
function placeButton(text, line, column) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'place';
  button.textContent = text;
  if (line > 0) {
    button.dataset.line = line;
    button.addEventListener('click', () => editor.goTo(line, column || 0));
  } else {
    button.disabled = true;
  }
  return button;
}

function listOf(items) {
  return items.map((item) => {
    const li = document.createElement('li');
    li.append(item);
    return li;
  });
}

function showMenuList() {
  page.menuList.replaceChildren(...listOf(system.menus.map((menu, index) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = menu.name;
    button.setAttribute('aria-current', index === system.current ? 'true' : 'false');
    button.addEventListener('click', () => select(index));
    return button;
  })));
  page.menuName.value = system.menu.name;
  page.deleteMenu.disabled = system.menus.length < 2;
}

// tolva-preview's explanation, each line a button to the line it is about;
// for a name tolva writes nothing for, tolva-preview's sentence.
function showRejection(result) {
  page.rejectionHeading.textContent = `Tolva writes no batch program from ${system.menu.name}`;
  const explained = result.rejection ? result.rejection.explained : [];
  const items = explained.map((e) => placeButton(e.shown, e.line, e.column));
  if (items.length === 0) items.push(document.createTextNode(result.refusal || 'tolva-preview adds nothing to what tolva prints.'));
  page.explained.replaceChildren(...listOf(items));
  page.report.textContent = result.console;
}

function showWarnings(result) {
  const items = result.warnings.map((w) => placeButton(w.shown, w.line, w.column));
  if (items.length === 0) items.push(document.createTextNode('None: the menu does what it says.'));
  page.warnings.replaceChildren(...listOf(items));
}

function showKeys(result) {
  page.keysBox.hidden = !result.waits;
  page.keys.replaceChildren(...result.keys.map((row) => {
    const tr = document.createElement('tr');
    const line = document.createElement('td');
    if (row.line > 0) line.append(placeButton(String(row.line), row.line, 0));
    tr.append(line);
    for (const text of [row.key, row.pressedAs, row.runs]) {
      const td = document.createElement('td');
      td.textContent = text;
      tr.append(td);
    }
    return tr;
  }));
}

function showLayout(result) {
  const marks = new Map();
  result.warnings?.forEach((w) => marks.set(w.line, 'warning'));
  result.rejection?.explained.forEach((e) => { if (e.severity === 'error' && e.line > 0) marks.set(e.line, 'error'); });
  editor.showLines(result.layout, marks);
  page.layoutNote.replaceChildren(...(result.layout.text ? [placeButton(result.layout.text, result.layout.line, 0)] : []));
  page.missing.replaceChildren(...listOf(result.missing.map((m) => placeButton(
    `line ${m.line}, column ${m.column}: ${m.character} (U+${m.code.toString(16).toUpperCase().padStart(4, '0')}) ` +
    'is not in code page 437 and is written as ?', m.line, m.column))));
}

// Shows what the library said of the menu being edited; nothing of an
// earlier answer stays when it no longer holds.
function show(result) {
  last = result;
  const compiled = result.outcome === 'compiled';
  page.rejectionBox.hidden = compiled;
  page.results.hidden = !compiled;
  page.holder.classList.toggle('rejected', !compiled);
  page.saveBatch.disabled = !compiled;
  page.saveBatch.textContent = compiled ? `Download ${result.batchName}` : 'Download the .btm';
  page.folderNote.hidden = !MenuSystem.folderOf(system.menu.name);
  page.folderNote.textContent = folderNote(system.menu.name);
  page.saveDescription.textContent = `Download ${system.menu.name}`;
  if (compiled) {
    // Of the menu edited, whichever menu the keys have gone into.
    page.warningsHeading.textContent = `Warnings of ${system.menu.name}`;
    page.keysHeading.textContent = `Keys of ${system.menu.name}`;
    page.howShown.innerHTML = result.howShown;
    showWarnings(result);
    showKeys(result);
  } else {
    page.menuLine.textContent = `Tolva writes no batch program from ${system.menu.name}: the screen shows what it prints.`;
    page.howShown.replaceChildren();
    page.warnings.replaceChildren();
    page.keys.replaceChildren();
    showRejection(result);
  }
  showLayout(result);
  const problem = system.nameProblem(system.menu.name, system.current);
  page.nameProblem.textContent = problem;
}

// How a menu in a folder is started on the page's screen.
function folderNote(name) {
  const folder = MenuSystem.folderOf(name);
  if (!folder) return '';
  return `Started in c:\\${folder.toLowerCase()}, as after cd \\${folder}; started by another menu's key, it runs ` +
    'in the folder that menu is in.';
}

// Runs the menu being edited to its key wait and draws its screen.
function startMenu() {
  const started = library.start(system.menu.name, page.echo.checked);
  screen.draw(library.screen(), false);
  page.runningWarnings.replaceChildren();
  if (started.menus) {
    showMenus(started.menus);
  } else {
    page.answer.textContent = '';
  }
}

// Which menu waits now and what the last key did.
function showMenus(menus) {
  page.menuLine.textContent = menus.menuLine;
  page.answer.textContent = menus.event;
}

// The tree of the menus the one edited reaches, while its section is open.
function showTree() {
  if (!page.treeBox.open) return;
  const tree = library.tree();
  page.tree.textContent = tree.refusal || tree.text;
  page.treeCount.textContent = tree.refusal ? '' : `${tree.warnings} warning${tree.warnings === 1 ? '' : 's'} in the tree.`;
}

function refresh() {
  startMenu();
  show(library.report());
  showTree();
  const unsaved = system.save();
  if (unsaved) page.status.textContent = unsaved;
}

// The editor's text is shown again at the next frame after it changes.
let pendingFrame = 0;
function textChanged() {
  if (pendingFrame) return;
  pendingFrame = requestAnimationFrame(() => {
    pendingFrame = 0;
    system.setText(editor.value);
    refresh();
  });
}

function select(index) {
  if (pendingFrame) {
    cancelAnimationFrame(pendingFrame);
    pendingFrame = 0;
    system.setText(editor.value);
  }
  system.current = index;
  page.status.textContent = '';
  editor.value = system.menu.text;
  showMenuList();
  refresh();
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
  if (!name) return;
  if (last.outcome !== 'compiled') {
    page.answer.textContent = `No key reaches a menu: tolva writes no batch program from ${system.menu.name}.`;
    return;
  }
  const result = library.press(name);
  screen.draw(library.screen(), false);
  if (result.unknownKey) {
    page.answer.textContent = `No key is called ${result.unknownKey}.`;
    return;
  }
  showMenus(result);
  page.runningWarnings.replaceChildren(...listOf(result.warnings.map((w) => document.createTextNode(w))));
}

function download(name, bytes, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: type || 'application/octet-stream' }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// fflate, bundled beside the page, is read only when an archive is made.
function zipWriter() {
  if (window.fflate) return Promise.resolve(window.fflate);
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = 'fflate.js';
    script.onload = () => resolve(window.fflate);
    script.onerror = () => reject(new Error('fflate.js could not be read'));
    document.head.append(script);
  });
}

// Every description and every batch program tolva writes from them, in one archive.
async function downloadAll() {
  const zip = await zipWriter();
  const files = {};
  const rejected = [];
  for (const menu of system.menus) {
    files[menu.name.replaceAll('\\', '/')] = library.description(menu.name);
    const result = library.start(menu.name, false);
    if (result.outcome === 'compiled') {
      files[result.batchName.replaceAll('\\', '/')] = library.batchProgram();
    } else {
      rejected.push(menu.name);
    }
  }
  refresh();
  const name = `${MenuSystem.baseName(system.menus[0].name).replace(/\.[^.]*$/, '')}-menus.zip`;
  download(name, zip.zipSync(files, { level: 6, mtime: new Date() }), 'application/zip');
  page.status.textContent = `${name}: ${Object.keys(files).length} files` +
    (rejected.length ? `; no .btm for ${rejected.join(', ')}, which tolva rejects.` : '.');
}

// A list of names, the first ten of a long one and how many more.
function namesInShort(names) {
  const most = 10;
  return names.length <= most ? names.join(', ') : `${names.slice(0, most).join(', ')} and ${names.length - most} more`;
}

// Files opened or dropped: each description becomes a menu of the system
// under its own name, or replaces the one of that name. Of a folder opened,
// the folder is drive C's root: its descriptions and those of the folders
// in it, by their paths from there ("menus\games.mnu").
async function openFiles(fileList) {
  const opened = [];
  const skipped = [];
  let index = -1;
  for (const file of fileList) {
    const within = (file.webkitRelativePath || file.name).split('/');
    if (within.length > 1) within.shift();
    if (!file.name.toUpperCase().endsWith('.MNU')) {
      skipped.push(within.join('\\'));
      continue;
    }
    const name = system.pathOf(within.join('\\'));
    index = system.put(name, library.textOfCp437(new Uint8Array(await file.arrayBuffer())));
    opened.push(name);
  }
  if (index >= 0) select(index);
  page.status.textContent = (opened.length ? `Opened ${opened.join(', ')}.` : 'No description (.mnu) was opened.') +
    (skipped.length ? ` Not opened, as no description (.mnu): ${namesInShort(skipped)}.` : '');
}

function renameMenu() {
  const name = system.pathOf(page.menuName.value);
  const problem = system.nameProblem(name, system.current);
  if (problem) {
    page.nameProblem.textContent = problem;
    return;
  }
  system.rename(name);
  showMenuList();
  refresh();
  page.status.textContent = `Renamed to ${name}.`;
}

function addMenu() {
  const index = system.put(system.freeName(), kNewMenu);
  select(index);
  page.menuName.focus();
  page.menuName.select();
}

function deleteMenu() {
  if (system.menus.length < 2 || !confirm(`Delete ${system.menu.name}?`)) return;
  const name = system.menu.name;
  system.removeCurrent();
  select(system.current);
  page.status.textContent = `Deleted ${name}.`;
}

function startAgain() {
  if (!confirm('Drop every menu of the system and start again from the demo?')) return;
  system.setMenus([demoMenu()], 0);
  select(0);
  page.status.textContent = 'Started again from the demo.';
}

function wire() {
  page.editor.addEventListener('input', textChanged);
  page.holder.addEventListener('keydown', (event) => {
    // Tab and Shift+Tab leave the screen, as everywhere on the page.
    if (event.key === 'Tab' && !event.ctrlKey && !event.altKey) return;
    const name = keyNameOf(event);
    if (!name) return;
    event.preventDefault();
    press(name);
  });
  page.holder.addEventListener('mousedown', () => page.holder.focus());
  $('press').addEventListener('click', () => press(page.keyName.value.trim()));
  page.keyName.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') press(page.keyName.value.trim());
  });
  page.echo.addEventListener('change', refresh);
  page.treeBox.addEventListener('toggle', showTree);
  page.rename.addEventListener('click', renameMenu);
  page.menuName.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') renameMenu();
  });
  page.menuName.addEventListener('input', () => {
    page.nameProblem.textContent = system.nameProblem(system.pathOf(page.menuName.value), system.current);
  });
  page.deleteMenu.addEventListener('click', deleteMenu);
  $('add-menu').addEventListener('click', addMenu);
  $('start-again').addEventListener('click', startAgain);
  $('download-all').addEventListener('click', () => downloadAll().catch((e) => { page.status.textContent = e.message; }));
  $('open-files').addEventListener('click', () => $('open-files-input').click());
  $('open-folder').addEventListener('click', () => $('open-folder-input').click());
  for (const id of ['open-files-input', 'open-folder-input']) {
    $(id).addEventListener('change', (event) => {
      openFiles([...event.target.files]);
      event.target.value = '';
    });
  }
  page.editor.addEventListener('dragover', (event) => { event.preventDefault(); page.editor.classList.add('dropping'); });
  page.editor.addEventListener('dragleave', () => page.editor.classList.remove('dropping'));
  page.editor.addEventListener('drop', (event) => {
    event.preventDefault();
    page.editor.classList.remove('dropping');
    openFiles([...event.dataTransfer.files]);
  });
  page.saveBatch.addEventListener('click', () => {
    refresh();
    if (last.outcome === 'compiled') download(MenuSystem.baseName(last.batchName), library.batchProgram());
  });
  page.saveDescription.addEventListener('click', () => {
    system.setText(editor.value);
    download(MenuSystem.baseName(system.menu.name), library.description(system.menu.name));
  });
  new ResizeObserver(() => screen.fit(page.holder.clientWidth)).observe(page.holder);
}

TolvaLibrary.load().then((loaded) => {
  library = loaded;
  screen = new ScreenCanvas(page.canvas, page.screenText, library.screenBasics(), (w, h) => library.glyphRects(w, h));
  screen.fit(page.holder.clientWidth);
  editor = new DescriptionEditor(page.editor, page.gutter);
  system = new MenuSystem(library);
  const kept = system.load(demoMenu());
  editor.value = system.menu.text;
  // The screen first; the rest of the page once it is painted.
  startMenu();
  performance.mark('tolva-screen-drawn');
  requestAnimationFrame(() => setTimeout(() => {
    showMenuList();
    show(library.report());
    if (kept) page.status.textContent = `The menus kept in this browser: ${system.menus.map((m) => m.name).join(', ')}.`;
    wire();
    document.body.dataset.ready = 'yes';
  }, 0));
});
