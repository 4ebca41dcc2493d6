// Drives the page in headless Chromium and holds what it shows against the
// native programs: tolva-preview's screen, tolva's messages and the bytes
// tolva writes from the same description.
//
//   TOLVA_WEB_PAGE  the built page's folder (default build-web/web)
//   TOLVA_BUILD     the native build with tolva and tolva-preview (default build)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = path.resolve(root, process.env.TOLVA_WEB_PAGE || 'build-web/web');
const nativeBuild = path.resolve(root, process.env.TOLVA_BUILD || 'build');
const tolva = path.join(nativeBuild, 'tolva');
const tolvaPreview = path.join(nativeBuild, 'tolva-preview');
const demo = fs.readFileSync(path.join(root, 'examples/demo.mnu'));

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tolva-web-test-'));
const downloads = path.join(work, 'downloads');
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

// Runs native tolva on a description in a directory of its own: its console
// text and the batch program it wrote (null when it wrote none).
function nativeTolva(name, bytes) {
  const dir = fs.mkdtempSync(path.join(work, 'native-'));
  fs.writeFileSync(path.join(dir, name), bytes);
  const run = spawnSync(tolva, [name], { cwd: dir, input: '' });
  // tolva names the program in lower case: the text before the first dot, and .btm.
  const batch = path.join(dir, name.toLowerCase().replace(/\..*$/, '') + '.btm');
  return { output: run.stdout.toString('latin1'), batch: fs.existsSync(batch) ? fs.readFileSync(batch) : null };
}

function nativePreview(...args) {
  return execFileSync(tolvaPreview, [path.join(root, 'examples/demo.mnu'), ...args], { encoding: 'utf8' });
}

// The screen's 25 rows as text, cell by cell; a line or block character is
// drawn as a picture of its pixels and stands here as "#".
function screenRows() {
  return page.$$eval('#screen span', (cells) => {
    const rows = [];
    for (let row = 0; row < 25; ++row) {
      rows.push(cells.slice(row * 80, row * 80 + 80).map((c) => (c.querySelector('svg') ? '#' : c.textContent)).join(''));
    }
    return rows;
  });
}
const asDrawn = (text) => text.replace(/[\u2500-\u259f]/g, '#');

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

const screenText = () => page.$eval('#screen', (s) => s.textContent);

async function download(button) {
  const done = new Promise((resolve, reject) => {
    const listener = (event) => {
      if (event.state === 'inProgress') return;
      cdp.off('Browser.downloadProgress', listener);
      if (event.state === 'completed') resolve(event.filePath);
      else reject(new Error(`download ${event.state}`));
    };
    cdp.on('Browser.downloadProgress', listener);
  });
  await page.click(button);
  return fs.readFileSync(await done);
}

async function pressOnScreen(key) {
  await page.focus('#screen-holder');
  const before = await page.$eval('#answer', (a) => a.textContent);
  await page.keyboard.press(key);
  await page.waitForFunction((old) => document.getElementById('answer').textContent !== old, {}, before);
  return page.$eval('#answer', (a) => a.textContent);
}

before(async () => {
  fs.mkdirSync(downloads);
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${path.join(work, 'profile')}`,
    '--window-size=1320,1000'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: onPath('chromium'), headless: true, args,
    defaultViewport: { width: 1320, height: 1000 } });
  cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true });
  page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(pathToFileURL(path.join(pageDir, 'index.html')).href);
  await page.waitForSelector('body[data-ready="yes"]');
  assert.deepEqual(errors, []);
  const ms = await page.evaluate(() => window.tolvaFirstScreenMs);
  const parsed = await page.evaluate(() => performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd);
  const bytes = fs.readdirSync(pageDir).filter((f) => /\.(html|js|css)$/.test(f))
    .reduce((sum, f) => sum + fs.statSync(path.join(pageDir, f)).size, 0);
  console.log(`the page from file://: ${bytes} bytes, first screen ${Math.round(ms)} ms after the load began ` +
    `(its HTML and scripts were read and run after ${Math.round(parsed)} ms)`);
});

after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

test('the demo opens in the editor and its screen is the one tolva-preview shows', async () => {
  assert.equal(await page.$eval('#editor', (e) => e.value), demo.toString('latin1').replaceAll('\r\n', '\n'));
  const rows = await screenRows();
  assert.deepEqual(rows.map((r) => r.trimEnd()),
    nativePreview('--text').split('\n').slice(0, 25).map((r) => asDrawn(r).trimEnd()));
  // The same cells, colours and cursor as the HTML page of tolva-preview.
  const html = path.join(work, 'demo.html');
  nativePreview('--html', html);
  const nativeScreen = fs.readFileSync(html, 'utf8').match(/<div id="screen">[\s\S]*?<\/div>/)[0];
  // Both as the browser reads them, so that the pictures' markup compares alike.
  const same = await page.$eval('#screen', (screen, native) => {
    const parsed = document.createElement('template');
    parsed.innerHTML = native;
    return parsed.content.firstElementChild.outerHTML === screen.outerHTML;
  }, nativeScreen);
  assert.ok(same, 'the screen differs from the one in tolva-preview\'s page');
  assert.equal(await page.$eval('#screen span:nth-child(509)', (c) => c.className), 'f14 b1');
  assert.equal(rows[6][28], '#');
  // The key table is the one of tolva-preview's page too.
  const nativeKeys = fs.readFileSync(html, 'utf8').match(/<section id="keys">[\s\S]*?<\/section>/)[0];
  const sameKeys = await page.$eval('#keys', (keys, native) => {
    const parsed = document.createElement('template');
    parsed.innerHTML = native;
    return parsed.content.firstElementChild.outerHTML === keys.outerHTML;
  }, nativeKeys);
  assert.ok(sameKeys, 'the key table differs from the one in tolva-preview\'s page');
  const keyCells = await page.$$eval('#keys tr', (trs) => trs.map((r) => [...r.cells].map((c) => c.textContent)));
  // The line is the description's key line, as in tolva-preview's page and its warnings.
  assert.deepEqual(keyCells[1], ['11', '"w"', 'w, W', '4DOS runs: c:\\wp51\\wp.exe']);
});

test('the screen follows what is typed, and the downloads are the bytes tolva reads and writes', async () => {
  await setDescription(demo.toString('latin1').replaceAll('\r\n', '\n'));
  await retypeLine(8, 'Spiele für Öl €');
  // The screen follows; the euro sign shows as the "?" written for it.
  await page.waitForFunction(() => document.getElementById('screen').textContent.includes('Spiele für Öl ?'));
  // The euro sign is not in code page 437: listed, with its place, and written as "?".
  const missing = await page.$$eval('#missing li', (items) => items.map((i) => i.textContent));
  assert.deepEqual(missing, ['line 8, column 15: € (U+20AC) is not in code page 437 and is written as ?']);
  await page.click('#missing li');
  const cursor = await page.$eval('#editor', (e) => e.value.slice(0, e.selectionStart).split('\n').length);
  assert.equal(cursor, 8);

  const description = await download('#save-description');
  const expected = Buffer.from(demo.toString('latin1').replace('Main Menu', 'Spiele f\x81r \x99l ?'), 'latin1');
  assert.deepEqual(description, expected);
  const batch = await download('#save-batch');
  const native = nativeTolva('demo.mnu', description);
  assert.ok(native.batch, native.output);
  assert.ok(batch.equals(native.batch), 'the downloaded .btm differs from what tolva writes');
});

test('a rejected description shows what tolva prints for it', async () => {
  await setDescription(demo.toString('latin1').replaceAll('\r\n', '\n'));
  await retypeLine(7, '7');
  await page.waitForSelector('#report-box:not([hidden])');
  const report = await page.$eval('#report', (r) => r.textContent);
  const native = nativeTolva('demo.mnu', Buffer.from(demo.toString('latin1').replace('\r\n2\r\n', '\r\n7\r\n'), 'latin1'));
  assert.equal(native.batch, null);
  assert.equal(report, native.output);
  assert.match(report, /Border style must be in the range 1-4/);
  assert.equal(await page.$eval('#save-batch', (b) => b.disabled), true);
  // Put right again, the screen comes back.
  await retypeLine(7, '2');
  await page.waitForSelector('#report-box[hidden]');
  assert.match(await screenText(), /Main Menu/);
});

test('a key pressed on the screen answers as --key does', async () => {
  await setDescription(demo.toString('latin1').replaceAll('\r\n', '\n'));
  assert.equal(await pressOnScreen('w'), nativePreview('--key', 'w').trim());
  assert.equal(await pressOnScreen('q'), nativePreview('--key', 'q').trim());
  assert.equal(await pressOnScreen('F1'), nativePreview('--key', 'F1').trim());
  assert.match(await page.$eval('#answer', (a) => a.textContent), /^Key F1: /);
});

test('a warning names its description line, and a click on it puts the cursor there', async () => {
  await setDescription(demo.toString('latin1').replaceAll('\r\n', '\n'));
  await retypeLine(9, 'W  Word 100% Perfect');
  await page.waitForFunction(() => document.querySelector('#warnings li[data-line]'));
  const shown = await page.$$eval('#warnings li', (items) => items.map((i) => i.textContent));
  const dir = fs.mkdtempSync(path.join(work, 'warned-'));
  const file = path.join(dir, 'demo.mnu');
  fs.writeFileSync(file, demo.toString('latin1').replace('W  WordPerfect', 'W  Word 100% Perfect'), 'latin1');
  const native = spawnSync(tolvaPreview, ['demo.mnu', '--text'], { cwd: dir, encoding: 'utf8' });
  assert.deepEqual(shown, native.stderr.trim().split('\n'));
  await page.click('#warnings li[data-line]');
  const cursorLine = await page.$eval('#editor', (e) => e.value.slice(0, e.selectionStart).split('\n').length);
  assert.equal(cursorLine, 9);
});

test('batch echo on shows the screen tolva-preview --echo on shows', async () => {
  await setDescription(demo.toString('latin1').replaceAll('\r\n', '\n'));
  const before = await screenText();
  await page.click('#echo');
  await page.waitForFunction((old) => document.getElementById('screen').textContent !== old, {}, before);
  const rows = await screenRows();
  assert.deepEqual(rows.map((r) => r.trimEnd()),
    nativePreview('--echo', 'on', '--text').split('\n').slice(0, 25).map((r) => asDrawn(r).trimEnd()));
  assert.match(await page.$eval('#how-shown', (h) => h.textContent), /echo on/);
  await page.click('#echo');
  await page.waitForFunction((old) => document.getElementById('screen').textContent === old, {}, before);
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
  const served = await browser.newPage();
  await served.goto(`http://127.0.0.1:${server.address().port}/index.html`);
  await served.waitForSelector('body[data-ready="yes"]');
  const html = path.join(work, 'served.html');
  nativePreview('--html', html);
  const nativeText = fs.readFileSync(html, 'utf8').match(/<div id="screen">[\s\S]*?<\/div>/)[0];
  const same = await served.$eval('#screen', (screen, native) => {
    const parsed = document.createElement('template');
    parsed.innerHTML = native;
    return parsed.content.firstElementChild.outerHTML === screen.outerHTML;
  }, nativeText);
  assert.ok(same, 'the served page shows another screen');
  await served.close();
});

test('a file opened in the page is read as code page 437 and compiled under its name', async () => {
  const name = 'MAIN.MNU';
  const bytes = Buffer.from(demo.toString('latin1').replace('Main Menu', 'Caf\x82 \xCD'), 'latin1');
  const file = path.join(fs.mkdtempSync(path.join(work, 'open-')), name);
  fs.writeFileSync(file, bytes);
  const input = await page.$('#open');
  await input.uploadFile(file);
  await page.waitForFunction(() => document.getElementById('file-name').textContent === 'MAIN.MNU');
  assert.match(await page.$eval('#editor', (e) => e.value), /^Café ═$/m);
  await page.waitForFunction(() => document.getElementById('screen').textContent.includes('Café'));
  assert.equal(await page.$eval('#save-batch', (b) => b.textContent), 'Download main.btm');
  const batch = await download('#save-batch');
  const native = nativeTolva(name, bytes);
  assert.ok(native.batch && batch.equals(native.batch), 'the .btm differs from what tolva writes for the opened file');
  assert.deepEqual(await download('#save-description'), bytes);
});

test('a file dropped on the editor is opened as well', async () => {
  await page.$eval('#editor', (editor) => {
    const dropped = new DataTransfer();
    dropped.items.add(new File([new Uint8Array([...'1\r\n2\r\n'].map((c) => c.charCodeAt(0)))], 'short.mnu'));
    editor.dispatchEvent(new DragEvent('drop', { dataTransfer: dropped, bubbles: true, cancelable: true }));
  });
  await page.waitForFunction(() => document.getElementById('file-name').textContent === 'short.mnu');
  assert.equal(await page.$eval('#editor', (e) => e.value), '1\n2\n');
  await page.waitForSelector('#report-box:not([hidden])');
  const native = nativeTolva('short.mnu', Buffer.from('1\r\n2\r\n'));
  assert.equal(await page.$eval('#report', (r) => r.textContent), native.output);
});
