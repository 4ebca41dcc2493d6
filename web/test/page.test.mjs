// Drives the page in headless Chromium and holds what it shows against the
// native programs: tolva-preview's screen, keys and warnings, tolva's
// messages and the bytes tolva writes from the same descriptions. It also
// reaches every control by keyboard alone, runs axe-core on the page, checks
// the layout at three window sizes, and prints the page's timings, measured
// at the browser's paint, beside their native yardsticks.
//
//   TOLVA_WEB_PAGE  the built page's folder (default build-web/web)
//   TOLVA_BUILD     the native build with tolva and tolva-preview (default build)
//   TOLVA_SHOTS     a folder for the screenshots (default: a temporary one)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';
import { unzipSync } from 'fflate';

const require = createRequire(import.meta.url);
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = path.resolve(root, process.env.TOLVA_WEB_PAGE || 'build-web/web');
const nativeBuild = path.resolve(root, process.env.TOLVA_BUILD || 'build');
const tolva = path.join(nativeBuild, 'tolva');
const tolvaPreview = path.join(nativeBuild, 'tolva-preview');
const demo = fs.readFileSync(path.join(root, 'examples/demo.mnu'));
const demoText = demo.toString('latin1').replaceAll('\r\n', '\n');
const pageUrl = pathToFileURL(path.join(pageDir, 'index.html')).href;

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tolva-web-test-'));
const downloads = path.join(work, 'downloads');
const shots = process.env.TOLVA_SHOTS ? path.resolve(process.env.TOLVA_SHOTS) : path.join(work, 'shots');
let browser;
let page;
let cdp;
let server;

function onPath(program) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, program);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {}
  }
  throw new Error(`${program} is not on PATH`);
}

// Runs native tolva on descriptions in a directory of their own: its console
// text and the batch program it wrote (null when it wrote none).
function nativeTolva(name, bytes) {
  const dir = fs.mkdtempSync(path.join(work, 'native-'));
  fs.writeFileSync(path.join(dir, name), bytes);
  const run = spawnSync(tolva, [name], { cwd: dir, input: '' });
  // tolva names the program in lower case: the text before the first dot, and .btm.
  const batch = path.join(dir, name.toLowerCase().replace(/\..*$/, '') + '.btm');
  return { output: run.stdout.toString('latin1'), batch: fs.existsSync(batch) ? fs.readFileSync(batch) : null };
}

// What tolva-preview says of a refused description in the form editors
// read, each "FILE:LINE:COL: error: ..." line and its notes.
function nativeExplanation(name, bytes) {
  const dir = fs.mkdtempSync(path.join(work, 'refused-'));
  fs.writeFileSync(path.join(dir, name), bytes);
  const run = spawnSync(tolvaPreview, [name], { cwd: dir, encoding: 'latin1' });
  assert.equal(run.status, 1);
  return (run.stdout + run.stderr).split('\n').filter((l) => l.startsWith(`${name}:`));
}

function nativePreview(...args) {
  return execFileSync(tolvaPreview, [path.join(root, 'examples/demo.mnu'), ...args], { encoding: 'utf8' });
}

// A description with one line of the demo replaced (lines from 1).
function demoWith(line, text) {
  const lines = demoText.split('\n');
  lines[line - 1] = text;
  return lines.join('\n');
}

const screenRows = () => page.$eval('#screen-text', (pre) => pre.textContent.split('\n'));
const nativeRows = (...args) => nativePreview(...args, '--text').split('\n').slice(0, 25).map((r) => r.trimEnd());

// The page draws the editor's text again at the next animation frame after
// it changes; a frame asked for after the change comes after that drawing.
const nextFrame = () => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));

async function setDescription(text) {
  await page.$eval('#editor', (editor, value) => {
    editor.value = value;
    editor.dispatchEvent(new Event('input'));
  }, text);
  await nextFrame();
}

// Selects a whole line of the editor (from 1) and types over it, as a person would.
async function retypeLine(line, text) {
  await page.$eval('#editor', (editor, line) => {
    const lines = editor.value.split('\n');
    const start = lines.slice(0, line - 1).join('\n').length + (line > 1 ? 1 : 0);
    editor.focus();
    editor.setSelectionRange(start, start + lines[line - 1].length);
  }, line);
  await page.keyboard.type(text);
  await nextFrame();
}

const caretLine = () => page.$eval('#editor', (e) => e.value.slice(0, e.selectionStart).split('\n').length);
const texts = (selector) => page.$$eval(selector, (items) => items.map((i) => i.textContent));

function downloaded() {
  return new Promise((resolve, reject) => {
    const listener = (event) => {
      if (event.state === 'inProgress') return;
      cdp.off('Browser.downloadProgress', listener);
      if (event.state === 'completed') resolve(event.filePath);
      else reject(new Error(`download ${event.state}`));
    };
    cdp.on('Browser.downloadProgress', listener);
  });
}

// The file a button downloads, and the name the page gave it.
async function download(button) {
  const done = downloaded();
  const named = new Promise((resolve) => cdp.once('Browser.downloadWillBegin', (event) => resolve(event.suggestedFilename)));
  await page.click(button);
  return { bytes: fs.readFileSync(await done), name: await named };
}

async function pressOnScreen(key) {
  await page.focus('#screen-holder');
  const before = await page.$eval('#answer', (a) => a.textContent);
  await page.keyboard.press(key);
  await page.waitForFunction((old) => document.getElementById('answer').textContent !== old, {}, before);
  return page.$eval('#answer', (a) => a.textContent);
}

async function openPage(target) {
  const opened = await browser.newPage();
  const errors = [];
  opened.on('pageerror', (error) => errors.push(error.message));
  opened.on('dialog', (dialog) => dialog.accept());
  await opened.goto(target);
  await opened.waitForSelector('body[data-ready="yes"]');
  assert.deepEqual(errors, []);
  return opened;
}

async function startAgain() {
  await page.click('#start-again');
  await page.waitForFunction(() => document.querySelectorAll('#menu-list button').length === 1 &&
    document.getElementById('system-status').textContent.startsWith('Started again'));
}

// The median of a list of numbers.
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Trace events of the page's renderer while fn runs.
async function traced(target, fn) {
  await target.tracing.start({ categories: ['devtools.timeline', 'blink.user_timing'] });
  await fn();
  return JSON.parse(Buffer.from(await target.tracing.stop()).toString('utf8')).traceEvents;
}

// The end of the first paint of the renderer's main thread after `after` (µs).
function paintEndAfter(events, thread, after) {
  const paints = events.filter((e) => e.name === 'Paint' && e.pid === thread.pid && e.tid === thread.tid && e.ts >= after)
    .sort((a, b) => a.ts - b.ts);
  assert.ok(paints.length > 0, 'no paint after the event');
  return paints[0].ts + (paints[0].dur || 0);
}

before(async () => {
  fs.mkdirSync(downloads);
  fs.mkdirSync(shots, { recursive: true });
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${path.join(work, 'profile')}`,
    '--window-size=1280,800'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: onPath('chromium'), headless: true, args,
    defaultViewport: { width: 1280, height: 800 } });
  cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true });
  page = await openPage(pageUrl);
});

after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

test('the demo opens and its screen is the one tolva-preview shows, cell by cell, with box lines unbroken', async () => {
  assert.equal(await page.$eval('#editor', (e) => e.value), demoText);
  assert.deepEqual(await screenRows(), nativeRows());
  // Each cell's colours as tolva-preview's HTML page has them, read off the
  // canvas: the pixel at its top left corner is the background, unless a
  // line character covers it.
  const native = fs.readFileSync((() => {
    const html = path.join(work, 'demo.html');
    nativePreview('--html', html);
    return html;
  })(), 'utf8');
  const cells = [...native.match(/<div id="screen">[\s\S]*?<\/div>/)[0].matchAll(/<span class="f(\d+) b(\d+)[^"]*">(<svg)?/g)]
    .map((m) => ({ fg: +m[1], bg: +m[2], line: !!m[3] }));
  assert.equal(cells.length, 2000);
  const mismatches = await page.evaluate((cells) => {
    const canvas = document.getElementById('screen');
    const w = canvas.width / 80;
    const h = canvas.height / 25;
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const rects = library.glyphRects(w, h);
    const basics = library.screenBasics();
    const screen = library.screen();
    const wrong = [];
    cells.forEach((cell, i) => {
      const covered = cell.line && rects[screen[2 * i]].some(([x, y]) => x === 0 && y === 0);
      const want = basics.palette[covered ? cell.fg : cell.bg];
      const at = 4 * ((Math.floor(i / 80) * h) * canvas.width + (i % 80) * w);
      const got = [pixels[at], pixels[at + 1], pixels[at + 2]];
      if (got.join() !== want.join()) wrong.push(`cell ${i}: ${got} for ${want}`);
    });
    // The box's top line: every pixel across it in the border's colour.
    const top = 6;
    const [, lineY] = rects[0xcd][0];
    const border = basics.palette[cells[top * 80 + 28].fg].join();
    for (let x = 29 * w; x <= 50 * w; ++x) {
      const at = 4 * ((top * h + lineY) * canvas.width + x);
      if ([pixels[at], pixels[at + 1], pixels[at + 2]].join() !== border) wrong.push(`gap in the box line at x ${x}`);
    }
    return wrong;
  }, cells);
  assert.deepEqual(mismatches, []);
  // The key table is tolva-preview's, the line that of the description.
  const nativeKeys = [...native.match(/<section id="keys">[\s\S]*?<\/section>/)[0].matchAll(/<tr><td>(.*?)<\/td><td>(.*?)<\/td><td>(.*?)<\/td><td>(.*?)<\/td><\/tr>/g)]
    .map((m) => m.slice(1).map((t) => t.replaceAll('&quot;', '"').replaceAll('&amp;', '&').replaceAll('&lt;', '<').replaceAll('&gt;', '>')));
  const keyCells = await page.$$eval('#keys tbody tr', (trs) => trs.map((r) => [...r.cells].map((c) => c.textContent)));
  assert.deepEqual(keyCells, nativeKeys);
  assert.deepEqual(keyCells[0], ['11', '"w"', 'w, W',
    '4DOS runs: c:\\wp51\\wp.exe, then the batch program ends: 4DOS is back at its prompt']);
});

test('each line of the editor says what tolva takes it for', async () => {
  const roles = await texts('#gutter .gutter-line .role');
  assert.deepEqual(roles.slice(0, 11), ['screen colour', 'screen background', 'text colour', 'text background and box fill',
    'border colour', 'border background', 'border style (1 to 4)', 'title', 'choice 1: text', 'choice 1: command',
    'choice 1: key']);
  assert.equal(roles[22], 'choice 5: key');
  assert.deepEqual(await texts('#gutter .gutter-line .number').then((n) => n.slice(0, 3)), ['1', '2', '3']);
  // A command line deleted: the lines after it are shown shifted, and tolva's
  // rejection points where they stop lining up.
  const lines = demoText.split('\n');
  lines.splice(15, 1);  // line 16, the command of choice 3
  await setDescription(lines.join('\n'));
  await page.waitForSelector('#rejection-box:not([hidden])');
  const shifted = await page.$$eval('#gutter .gutter-line.shifted', (items) => items.map((i) => +i.dataset.line));
  assert.equal(shifted[0], 17);
  assert.match(await page.$eval('#gutter .gutter-line[data-line="17"] .role', (r) => r.textContent), /^choice 4: text\? \(read as choice 3: key\)/);
  assert.match(await page.$eval('#layout-note', (n) => n.textContent), /One line seems to be missing between line 13 and line 17: line 17 looks like choice 4: text, but tolva reads it as choice 3: key/);
  // One empty line too many at the end.
  await setDescription(demoText + '\n');
  await page.waitForSelector('#gutter .gutter-line.extra[data-line="24"]');
  assert.match(await page.$eval('#layout-note', (n) => n.textContent), /Line 24 seems to be one line too many \(empty\)/);
});

test('the screen follows what is typed, and the downloads are the bytes tolva reads and writes', async () => {
  await setDescription(demoText);
  await retypeLine(8, 'Spiele für Öl €');
  await page.waitForFunction(() => document.getElementById('screen-text').textContent.includes('Spiele für Öl ?'));
  const missing = await texts('#missing li');
  assert.deepEqual(missing, ['line 8, column 15: € (U+20AC) is not in code page 437 and is written as ?']);
  await page.click('#missing button');
  assert.equal(await caretLine(), 8);

  const description = await download('#save-description');
  assert.equal(description.name, 'demo.mnu');
  assert.deepEqual(description.bytes, Buffer.from(demo.toString('latin1').replace('Main Menu', 'Spiele f\x81r \x99l ?'), 'latin1'));
  const batch = await download('#save-batch');
  assert.equal(batch.name, 'demo.btm');
  const native = nativeTolva('demo.mnu', description.bytes);
  assert.ok(native.batch && batch.bytes.equals(native.batch), 'the downloaded .btm differs from what tolva writes');
});

test('a rejection clears what no longer holds and points at its line', async () => {
  await setDescription(demoText);
  await retypeLine(7, '7');
  await page.waitForSelector('#rejection-box:not([hidden])');
  const native = nativeTolva('demo.mnu', Buffer.from(demo.toString('latin1').replace('\r\n2\r\n', '\r\n7\r\n'), 'latin1'));
  assert.equal(native.batch, null);
  assert.equal(await page.$eval('#report', (r) => r.textContent), native.output);
  // tolva-preview's explanation of it, line by line, at its lines.
  const nativeLines = nativeExplanation('demo.mnu', Buffer.from(demo.toString('latin1').replace('\r\n2\r\n', '\r\n7\r\n'), 'latin1'));
  assert.match(nativeLines[0], /^demo\.mnu:7:1: error: /);
  assert.deepEqual(await texts('#explained li'), nativeLines);
  assert.equal(await page.$eval('#rejection-heading', (h) => h.textContent), 'Tolva writes no batch program from demo.mnu');
  assert.equal(await page.$eval('#answer', (a) => a.textContent), '');
  // No warnings, keys or menu screen of the menu that was: the screen shows what tolva prints.
  assert.equal(await page.$eval('#results', (r) => r.hidden), true);
  assert.deepEqual(await texts('#warnings li'), []);
  assert.deepEqual(await texts('#keys tbody tr'), []);
  const rows = await screenRows();
  assert.deepEqual(rows.slice(0, 5), native.output.split('\n').slice(0, 5));
  assert.equal(await page.$eval('#save-batch', (b) => b.disabled), true);
  assert.equal(await page.$eval('#gutter .gutter-line[data-line="7"]', (l) => l.classList.contains('error')), true);
  assert.equal(await pressOnScreen('w'), 'No key reaches a menu: tolva writes no batch program from demo.mnu.');
  await page.click('#explained button');
  assert.equal(await caretLine(), 7);
  // A key used twice names both lines, and each takes the editor to its line.
  await setDescription(demoWith(14, 'w'));
  await page.waitForFunction(() => document.querySelectorAll('#explained button[data-line]').length === 2);
  assert.deepEqual(await texts('#explained li'), nativeExplanation('demo.mnu', Buffer.from(demoWith(14, 'w').replaceAll('\n', '\r\n'), 'latin1')));
  await page.click('#explained li:nth-child(2) button');
  assert.equal(await caretLine(), 11);
  for (const line of [11, 14]) {
    assert.equal(await page.$eval(`#gutter .gutter-line[data-line="${line}"]`, (l) => l.classList.contains('error')), line === 14);
  }
  // Put right again, the screen comes back.
  await setDescription(demoText);
  await page.waitForSelector('#rejection-box[hidden]');
  assert.deepEqual(await screenRows(), nativeRows());
});

test('keys pressed on the screen answer as --key does; Tab leaves the screen, and any key can be named', async () => {
  await setDescription(demoText);
  // Each of these beeps and draws the menu again, so the next one finds it waiting.
  for (const key of ['q', 'F1', 'Escape']) {
    const name = key === 'Escape' ? 'Esc' : key;
    // The live preview names a key by its value too: "Key F1 (@59): ...".
    assert.equal((await pressOnScreen(key)).replace(/ \(@\d+\)/, ''), `${nativePreview('--key', name).trim()}.`);
  }
  assert.deepEqual(await screenRows(), nativeRows('--key', 'Esc'));
  // w runs WordPerfect, and the menu's program ends there: --key says so in its own words, the
  // live preview as it goes.
  // Both say what the screen does not show: what WordPerfect itself shows.
  const [wordPerfect, notShown] = nativePreview('--key', 'w').trim()
    .replace(', then the batch program ends: 4DOS is back at its prompt', '').split('; the preview');
  assert.equal(await pressOnScreen('w'),
    `${wordPerfect}. c:\\demo.btm ends: 4DOS is back at its prompt. The preview${notShown}.`);
  assert.equal(await page.$eval('#menu-line', (l) => l.textContent), 'A key starts c:\\demo.btm again.');
  await pressOnScreen('x');
  await page.focus('#screen-holder');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'key-name');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen-holder');
  // Tab as a 4DOS key, by name.
  await setDescription(demoText);
  await page.type('#key-name', 'Tab');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('answer').textContent.startsWith('Key Tab'));
  assert.equal(await page.$eval('#answer', (a) => a.textContent), `${nativePreview('--key', 'Tab').trim()}.`);
  await page.$eval('#key-name', (input) => { input.value = ''; });
});

test('a system of three menus is tried key by key across its menus, and shown as a tree', async () => {
  const dir = fs.mkdtempSync(path.join(work, 'system-'));
  const files = {
    'main.mnu': 'white\r\nblue\r\nwhite\r\nblue\r\nyellow\r\nblue\r\n2\r\nMain\r\nG  Games\r\ncall games\r\ng\r\n' +
      'U  Utilities\r\nutil\r\nu\r\nX  Exit\r\nquit\r\nx\r\n',
    'games.mnu': 'white\r\nblack\r\nwhite\r\nblack\r\nwhite\r\nblack\r\n1\r\nGames\r\nD  Doom\r\n' +
      'cd c:\\doom ^ doom.exe ^ cd \\\r\nd\r\nB  Back\r\nquit\r\nb\r\n',
    'util.mnu': 'white\r\nblack\r\nwhite\r\nblack\r\nwhite\r\nblack\r\n3\r\nUtilities\r\nN  Norton\r\n' +
      'c:\\nc\\nc.exe ^ main\r\nn\r\n',
  };
  for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), text, 'latin1');
  const input = await page.$('#open-files-input');
  await input.uploadFile(...Object.keys(files).map((name) => path.join(dir, name)));
  await page.waitForFunction(() => document.querySelectorAll('#menu-list button').length === 4);
  await page.click('#menu-list li:nth-child(2) button');
  await page.waitForFunction(() => document.getElementById('menu-line').textContent.startsWith('Menu c:\\main.btm'));
  const title = async () => (await screenRows()).find((row) => /[A-Za-z]/.test(row)).replace(/^[^A-Za-z]+|[^A-Za-z]+$/g, '');
  assert.equal(await title(), 'Main');
  assert.match(await pressOnScreen('g'), /Into c:\\games\.btm \(called\)/);
  assert.equal(await title(), 'Games');
  assert.match(await page.$eval('#menu-line', (l) => l.textContent), /^Menu c:\\games\.btm, called from c:\\main\.btm\./);
  // Back in main after the call, 4DOS goes on past the choice's command to
  // the end of main.btm and is at its prompt: the screen stays as it was.
  assert.match(await pressOnScreen('b'), /back in c:\\main\.btm after the call\. c:\\main\.btm ends: 4DOS is back at its prompt/);
  assert.equal(await title(), 'Games');
  assert.equal(await page.$eval('#menu-line', (l) => l.textContent), 'A key starts c:\\main.btm again.');
  await pressOnScreen('x');
  assert.equal(await title(), 'Main');
  assert.match(await pressOnScreen('u'), /Into c:\\util\.btm/);
  assert.match(await page.$eval('#menu-line', (l) => l.textContent), /^Menu c:\\util\.btm\./);
  assert.match(await pressOnScreen('n'), /Into c:\\main\.btm/);
  assert.equal(await title(), 'Main');
  // The tree, as tolva-preview --tree shows it.
  await page.click('#tree-box summary');
  await page.waitForFunction(() => document.getElementById('tree').textContent !== '');
  const native = spawnSync(tolvaPreview, ['main.mnu', '--tree'], { cwd: dir, encoding: 'utf8' });
  assert.equal(await page.$eval('#tree', (t) => t.textContent), native.stdout);
  await page.click('#tree-box summary');
  await startAgain();
});

test('a warning keeps its blanks, marks its line, and a click on it puts the caret there', async () => {
  await setDescription(demoText);
  await retypeLine(9, 'W  Word 100% Perfect');
  await page.waitForFunction(() => document.querySelector('#warnings button[data-line]'));
  const shown = await texts('#warnings li');
  const dir = fs.mkdtempSync(path.join(work, 'warned-'));
  fs.writeFileSync(path.join(dir, 'demo.mnu'), demo.toString('latin1').replace('W  WordPerfect', 'W  Word 100% Perfect'), 'latin1');
  const native = spawnSync(tolvaPreview, ['demo.mnu', '--text'], { cwd: dir, encoding: 'utf8' });
  assert.deepEqual(shown, native.stderr.trim().split('\n'));
  assert.match(shown[0], /W {2}Word/);
  // Drawn with both blanks.
  assert.match(await page.$eval('#warnings button', (b) => getComputedStyle(b).whiteSpace), /^pre/);
  assert.equal(await page.$eval('#gutter .gutter-line[data-line="9"]', (l) => l.classList.contains('warning')), true);
  await page.click('#warnings button[data-line]');
  assert.equal(await caretLine(), 9);
});

test('batch echo on shows the screen tolva-preview --echo on shows', async () => {
  await setDescription(demoText);
  await page.click('#echo');
  await page.waitForFunction(() => document.getElementById('how-shown').textContent.includes('batch echo is on'));
  assert.deepEqual(await screenRows(), nativeRows('--echo', 'on'));
  await page.click('#echo');
  await page.waitForFunction(() => !document.getElementById('how-shown').textContent.includes('batch echo is on'));
});

test('several menus: opened at once, named by DOS rules, each downloaded under its name, all in one archive', async () => {
  const main = Buffer.from(demo.toString('latin1').replace('Main Menu', 'Caf\x82 \xCD'), 'latin1');
  const games = Buffer.from('white\r\nblack\r\nwhite\r\nblack\r\nwhite\r\nblack\r\n1\r\nGames\r\nD  Doom\r\ndoom\r\nd\r\n', 'latin1');
  const dir = fs.mkdtempSync(path.join(work, 'open-'));
  fs.writeFileSync(path.join(dir, 'MAIN.MNU'), main);
  fs.writeFileSync(path.join(dir, 'games.mnu'), games);
  const input = await page.$('#open-files-input');
  await input.uploadFile(path.join(dir, 'MAIN.MNU'), path.join(dir, 'games.mnu'));
  await page.waitForFunction(() => document.querySelectorAll('#menu-list button').length === 3);
  assert.deepEqual(await texts('#menu-list button'), ['demo.mnu', 'MAIN.MNU', 'games.mnu']);
  assert.equal(await page.$eval('#menu-list button[aria-current="true"]', (b) => b.textContent), 'games.mnu');
  await page.click('#menu-list li:nth-child(2) button');
  await page.waitForFunction(() => document.getElementById('screen-text').textContent.includes('Café ═'));
  assert.match(await page.$eval('#editor', (e) => e.value), /^Café ═$/m);
  const batch = await download('#save-batch');
  assert.equal(batch.name, 'main.btm');
  const native = nativeTolva('MAIN.MNU', main);
  assert.ok(native.batch && batch.bytes.equals(native.batch), 'the .btm differs from what tolva writes for the opened file');
  assert.deepEqual((await download('#save-description')).bytes, main);

  // A name tolva does not take is refused, and the page says why as
  // tolva-preview says it of a file of that name.
  await page.$eval('#menu-name', (input) => { input.value = ''; });
  await page.type('#menu-name', 'utilities');
  await page.click('#rename');
  const [said] = nativeExplanation('utilities.mnu', main);
  const fault = said.match(/^utilities\.mnu: error: (.*) \[dos-name\]$/)[1];
  assert.equal(await page.$eval('#name-problem', (p) => p.textContent), `Tolva refuses this name: ${fault}.`);
  assert.equal(await page.$eval('#menu-list button[aria-current="true"]', (b) => b.textContent), 'MAIN.MNU');
  await page.$eval('#menu-name', (input) => { input.value = ''; });
  await page.type('#menu-name', 'GAMES');
  await page.click('#rename');
  assert.match(await page.$eval('#name-problem', (p) => p.textContent), /has a menu called games\.mnu already/);
  await page.$eval('#menu-name', (input) => { input.value = ''; });
  await page.type('#menu-name', 'start');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.querySelector('#menu-list button[aria-current="true"]').textContent === 'start.mnu');
  assert.equal(await page.$eval('#save-batch', (b) => b.textContent), 'Download start.btm');

  // Everything in one archive: each description and the program tolva writes from it.
  const archive = await download('#download-all');
  assert.equal(archive.name, 'demo-menus.zip');
  const files = unzipSync(new Uint8Array(archive.bytes));
  assert.deepEqual(Object.keys(files).sort(), ['demo.btm', 'demo.mnu', 'games.btm', 'games.mnu', 'start.btm', 'start.mnu']);
  for (const [name, bytes] of [['start.mnu', main], ['games.mnu', games], ['demo.mnu', demo]]) {
    assert.deepEqual(Buffer.from(files[name]), bytes, name);
    const written = nativeTolva(name, bytes).batch;
    assert.ok(Buffer.from(files[name.replace('.mnu', '.btm')]).equals(written), `${name}: the archive's .btm differs`);
  }
});

test('the menus are kept across a reload, and start again from the demo is one button', async () => {
  await page.reload();
  await page.waitForSelector('body[data-ready="yes"]');
  assert.deepEqual(await texts('#menu-list button'), ['demo.mnu', 'start.mnu', 'games.mnu']);
  assert.equal(await page.$eval('#menu-list button[aria-current="true"]', (b) => b.textContent), 'start.mnu');
  await startAgain();
  assert.equal(await page.$eval('#editor', (e) => e.value), demoText);
  await page.reload();
  await page.waitForSelector('body[data-ready="yes"]');
  assert.deepEqual(await texts('#menu-list button'), ['demo.mnu']);
});

test('a file dropped on the editor is opened as well, and a folder opens its descriptions and its folders\' ones', async () => {
  await page.$eval('#editor', (editor) => {
    const dropped = new DataTransfer();
    dropped.items.add(new File([new Uint8Array([...'1\r\n2\r\n'].map((c) => c.charCodeAt(0)))], 'short.mnu'));
    editor.dispatchEvent(new DragEvent('drop', { dataTransfer: dropped, bubbles: true, cancelable: true }));
  });
  await page.waitForFunction(() => document.querySelector('#menu-list button[aria-current="true"]').textContent === 'short.mnu');
  assert.equal(await page.$eval('#editor', (e) => e.value), '1\n2\n');
  await page.waitForSelector('#rejection-box:not([hidden])');
  assert.equal(await page.$eval('#report', (r) => r.textContent), nativeTolva('short.mnu', Buffer.from('1\r\n2\r\n')).output);
  const folder = fs.mkdtempSync(path.join(work, 'folder-'));
  fs.writeFileSync(path.join(folder, 'util.mnu'), demo);
  fs.writeFileSync(path.join(folder, 'notes.txt'), 'not a menu');
  fs.mkdirSync(path.join(folder, 'menus'));
  fs.writeFileSync(path.join(folder, 'menus', 'games.mnu'), demo);
  const input = await page.$('#open-folder-input');
  await input.uploadFile(folder);
  await page.waitForFunction(() => document.querySelectorAll('#menu-list button').length === 4);
  assert.deepEqual((await texts('#menu-list button')).sort(), ['demo.mnu', 'menus\\games.mnu', 'short.mnu', 'util.mnu']);
  const status = await page.$eval('#system-status', (s) => s.textContent);
  assert.match(status, /^Opened (util\.mnu, menus\\games\.mnu|menus\\games\.mnu, util\.mnu)\. Not opened, as no description \(\.mnu\): notes\.txt\.$/);
  await startAgain();
});

test('every control is reached by keyboard alone, and a system of three menus is written, tried across its menus, ' +
  'checked as a tree and downloaded without a mouse', async () => {
  await page.evaluate(() => document.activeElement.blur());
  await page.evaluate(() => window.scrollTo(0, 0));
  const controls = await page.$$eval('button:not([disabled]), input:not([hidden]), textarea, [tabindex="0"]',
    (items) => items.filter((i) => i.offsetParent !== null).map((i) => i.id || i.textContent));
  const reached = [];
  for (let i = 0; i < 80; ++i) {
    await page.keyboard.press('Tab');
    const focused = await page.evaluate(() => {
      const e = document.activeElement;
      if (e === document.body) return { name: '', visible: true };
      const style = getComputedStyle(e);
      const visible = style.outlineStyle !== 'none' || e.id === 'screen-holder';
      return { name: e.id || e.textContent, visible };
    });
    if (reached.length > 0 && focused.name === reached[0]) break;
    if (!focused.name) continue;
    assert.ok(focused.visible, `no visible focus on ${focused.name}`);
    reached.push(focused.name);
  }
  for (const control of controls) assert.ok(reached.includes(control), `${control} is not reached by Tab`);
  // The screen comes before the description in the Tab order, as on the page.
  assert.ok(reached.indexOf('screen-holder') < reached.indexOf('editor'));

  const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.textContent);
  const focusOn = async (name) => {
    for (let i = 0; i < 80 && await focused() !== name; ++i) await page.keyboard.press('Tab');
    assert.equal(await focused(), name);
  };
  const system = {
    'main.mnu': ['white', 'blue', 'white', 'blue', 'yellow', 'blue', '2', 'Main', 'G  Games', 'call menus\\games', 'g',
      'T  Tools', 'menus\\tools', 't', 'X  Exit', 'quit', 'x'],
    'menus\\games.mnu': ['white', 'black', 'white', 'black', 'white', 'black', '1', 'Games', 'D  Doom',
      'cd \\doom ^ doom', 'd', 'B  Back', 'quit', 'b'],
    'menus\\tools.mnu': ['white', 'black', 'white', 'black', 'white', 'black', '3', 'Tools', 'N  Norton',
      'c:\\nc\\nc.exe ^ main', 'n'],
  };
  // Each menu: New menu, its name typed over the one proposed, its text typed over the new menu's.
  for (const [name, lines] of Object.entries(system)) {
    await focusOn('add-menu');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.activeElement.id === 'menu-name');
    await page.keyboard.type(name.replace(/\.mnu$/, ''));
    await page.keyboard.press('Enter');
    await page.waitForFunction((name) => document.querySelector('#menu-list button[aria-current="true"]').textContent === name, {}, name);
    await focusOn('editor');
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
    await page.keyboard.type(lines.join('\n') + '\n');
    await nextFrame();
    assert.equal(await page.$eval('#rejection-box', (b) => b.hidden), true, `${name} is refused`);
  }
  assert.match(await page.$eval('#folder-note', (n) => n.textContent), /^Started in c:\\menus, as after cd \\menus;/);

  // Tried from main, key by key, on the screen.
  await focusOn('main.mnu');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('menu-line').textContent === 'Menu c:\\main.btm.');
  assert.equal(await page.$eval('#folder-note', (n) => n.hidden), true);
  await focusOn('screen-holder');
  const menuLine = () => page.$eval('#menu-line', (l) => l.textContent);
  for (const [key, answer, line] of [
    ['g', /Into c:\\menus\\games\.btm \(called\)/, 'Menu c:\\menus\\games.btm, called from c:\\main.btm.'],
    ['b', /back in c:\\main\.btm after the call\. c:\\main\.btm ends: 4DOS is back at its prompt/, 'A key starts c:\\main.btm again.'],
    ['x', /waits for a key/, 'Menu c:\\main.btm.'],
    ['t', /Into c:\\menus\\tools\.btm/, 'Menu c:\\menus\\tools.btm.'],
    ['n', /4DOS runs: c:\\nc\\nc\.exe \^ main.*Into c:\\main\.btm/, 'Menu c:\\main.btm.'],
  ]) {
    assert.match(await pressOnScreen(key), answer, `key ${key}`);
    assert.equal(await menuLine(), line, `key ${key}`);
  }

  // The tree, opened from the keyboard.
  await focusOn('The tree of the system from this menu (as tolva-preview --tree shows it)');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('tree').textContent !== '');
  const tree = await page.$eval('#tree', (t) => t.textContent);
  await page.keyboard.press('Enter');

  // Downloaded as one archive: the descriptions as typed, with DOS line
  // ends, and the programs tolva writes from them; tolva-preview --tree on
  // them shows the tree the page showed.
  await focusOn('download-all');
  const done = downloaded();
  await page.keyboard.press('Enter');
  const files = unzipSync(new Uint8Array(fs.readFileSync(await done)));
  assert.deepEqual(Object.keys(files).sort(), ['demo.btm', 'demo.mnu', 'main.btm', 'main.mnu', 'menus/games.btm',
    'menus/games.mnu', 'menus/tools.btm', 'menus/tools.mnu']);
  const dir = fs.mkdtempSync(path.join(work, 'typed-'));
  fs.mkdirSync(path.join(dir, 'menus'));
  for (const [name, lines] of Object.entries(system)) {
    const file = name.replace('\\', '/');
    assert.equal(Buffer.from(files[file]).toString('latin1'), lines.join('\r\n') + '\r\n', file);
    fs.writeFileSync(path.join(dir, file), files[file]);
    const written = nativeTolva(path.basename(file), Buffer.from(files[file])).batch;
    assert.ok(Buffer.from(files[file.replace('.mnu', '.btm')]).equals(written), `${file}: the archive's .btm differs`);
  }
  assert.equal(tree, spawnSync(tolvaPreview, ['main.mnu', '--tree'], { cwd: dir, encoding: 'latin1' }).stdout);
  assert.match(tree, /^c:\\menus\\tools\.btm, written from c:\\menus\\tools\.mnu$/m);
  await startAgain();
});

test('axe-core finds no serious or critical violations', async () => {
  await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
  const check = async () => page.evaluate(async () => {
    const result = await axe.run(document, { resultTypes: ['violations'] });
    return result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
  });
  assert.deepEqual(await check(), []);
  // And with a rejection shown.
  await setDescription(demoWith(7, '9'));
  await page.waitForSelector('#rejection-box:not([hidden])');
  assert.deepEqual(await check(), []);
  await setDescription(demoText);
});

test('the layout: side by side from 1200 pixels, stacked below with the screen first, the screen whole in view', async () => {
  for (const [width, height, side] of [[1280, 800, true], [1920, 1080, true], [800, 1000, false]]) {
    await page.setViewport({ width, height });
    // The screen is drawn again for the width it has, when the resize is seen.
    await page.waitForFunction(() => {
      const canvas = document.getElementById('screen');
      const holder = document.getElementById('screen-holder');
      return canvas.width === Math.floor(holder.clientWidth / 80) * 80;
    });
    await page.evaluate(() => window.scrollTo(0, 0));
    const file = path.join(shots, `page-${width}x${height}.png`);
    await page.screenshot({ path: file });
    const boxes = await page.evaluate(() => Object.fromEntries(['screen', 'screen-pane', 'description-pane', 'system']
      .map((id) => [id, document.getElementById(id).getBoundingClientRect().toJSON()])));
    const s = boxes.screen;
    assert.ok(s.top >= 0 && s.left >= 0 && s.bottom <= height && s.right <= width, `${width}x${height}: the screen is not whole in view`);
    assert.equal(s.width, await page.$eval('#screen', (c) => c.width), 'the cells keep their whole pixels');
    const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    const panes = ['screen-pane', 'description-pane', 'system'];
    for (const a of panes) for (const b of panes) if (a < b) assert.ok(!overlap(boxes[a], boxes[b]), `${width}x${height}: ${a} overlaps ${b}`);
    const [screen, description] = [boxes['screen-pane'], boxes['description-pane']];
    if (side) assert.ok(screen.right <= description.left && Math.abs(screen.top - description.top) < 2, `${width}x${height}: not side by side`);
    else assert.ok(screen.bottom <= description.top, `${width}x${height}: the screen is not above the description`);
    console.log(`screenshot ${file}: the screen ${s.width}x${s.height} at ${s.left},${s.top}`);
  }
  await page.setViewport({ width: 1280, height: 800 });
});

// The same folder served by a plain static server (on this machine only).
test('the page works from a static web server as well', async () => {
  server = http.createServer((request, response) => {
    const name = path.basename(new URL(request.url, 'http://localhost').pathname) || 'index.html';
    const file = path.join(pageDir, name);
    if (!fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const served = await openPage(`http://127.0.0.1:${server.address().port}/index.html`);
  assert.deepEqual(await served.$eval('#screen-text', (pre) => pre.textContent.split('\n')), nativeRows());
  await served.close();
});

// Timings, each measured at the end of the browser's paint of the frame that
// shows it, beside the native program run interleaved with it.
test('timings: the first screen after a load, and one keystroke against tolva-preview --key ... --html', async () => {
  // The yardstick of a load: tolva-preview's own HTML page of the same
  // screen, opened in the same browser and measured the same way.
  const nativePage = path.join(work, 'native-page.html');
  nativePreview('--html', nativePage);
  const paintAfterLoad = async (url, markName) => {
    const fresh = await browser.newPage();
    const events = await traced(fresh, async () => {
      await fresh.goto(url);
      if (markName) await fresh.waitForSelector('body[data-ready="yes"]');
      await fresh.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
    });
    await fresh.close();
    const name = path.basename(fileURLToPath(url));
    const start = events.find((e) => e.name === 'navigationStart' && (e.args?.data?.documentLoaderURL || '').endsWith(name));
    // The page's own mark once its screen is drawn; for the static page, the
    // end of the parse of its HTML.
    const parsed = events.find((e) => e.name === 'ParseHTML' && e.pid === start.pid && e.ts > start.ts);
    const mark = markName ? events.find((e) => e.name === markName).ts : parsed.ts + (parsed.dur || 0);
    return (paintEndAfter(events, start, mark) - start.ts) / 1000;
  };
  const loads = [];
  const nativeLoads = [];
  for (let i = 0; i < 5; ++i) {
    loads.push(await paintAfterLoad(pageUrl, 'tolva-screen-drawn'));
    nativeLoads.push(await paintAfterLoad(pathToFileURL(nativePage).href, null));
  }
  const html = path.join(work, 'key.html');
  const keys = [];
  const natives = [];
  await setDescription(demoText);
  await page.focus('#screen-holder');
  for (let i = 0; i < 9; ++i) {
    // Keys that beep and draw the menu again, so that the menu waits for the next.
    const key = i % 2 ? 'q' : 'F1';
    const before = await page.$eval('#answer', (a) => a.textContent);
    const events = await traced(page, async () => {
      await page.keyboard.press(key);
      await page.waitForFunction((old) => document.getElementById('answer').textContent !== old, {}, before);
      await nextFrame();
      await nextFrame();
    });
    const down = events.find((e) => e.name === 'EventDispatch' && e.args?.data?.type === 'keydown');
    keys.push((paintEndAfter(events, down, down.ts + down.dur) - down.ts) / 1000);
    // Five runs from one shell, so that node's own start of a process is not counted.
    const runs = 5;
    const script = `s=$(date +%s%N); for i in $(seq ${runs}); do "$0" "$1" --key "$2" --html "$3" >/dev/null; done; echo $(( $(date +%s%N) - s ))`;
    const ns = +execFileSync('bash', ['-c', script, tolvaPreview, path.join(root, 'examples/demo.mnu'), key, html], { encoding: 'utf8' });
    natives.push(ns / runs / 1e6);
  }
  const [load, nativeLoad, key, native] = [median(loads), median(nativeLoads), median(keys), median(natives)];
  console.log(`the first screen painted ${load.toFixed(0)} ms after the load began; tolva-preview's own --html page ` +
    `of it: ${nativeLoad.toFixed(0)} ms; ratio ${(load / nativeLoad).toFixed(2)}x (medians of ${loads.length}: ` +
    `${loads.map((t) => t.toFixed(0)).join(', ')} and ${nativeLoads.map((t) => t.toFixed(0)).join(', ')})`);
  console.log(`one keystroke, keydown to the end of its paint: ${key.toFixed(1)} ms; tolva-preview --key ... --html: ` +
    `${native.toFixed(1)} ms; ratio ${(key / native).toFixed(2)}x (medians of ${keys.length})`);
});
