// merivane's page in a real browser: Debian's Chromium, headless, driven by
// puppeteer-core.  Each conversion the page makes is held against what the
// native command line writes for the same input.
//
//   node page_test.mjs [--only=PATTERN] PAGE MERIVANE OUTDIR [FIREFOX]
//
// PAGE is the built index.html, MERIVANE the native binary, OUTDIR where
// the screenshots go (the web build folder).  Given FIREFOX, the path of a
// Firefox, the upload and the table of edge inputs run there too.  With
// --only, only the tests whose names match the regular expression PATTERN
// run.  With --write-fixtures, the page's exports of other emulators'
// files are written into web/test/fixtures/from-* (README.md there), for
// a change of the formats' writers, and held against themselves.

import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

import puppeteer from 'puppeteer-core';

// The zip library the page has in it, to open its zips with.
const fflate = createRequire(import.meta.url)('../third_party/fflate/fflate.min.js');

const onlyOption = process.argv.slice(2).filter((a) => a.startsWith('--only='));
const only = onlyOption.length ? new RegExp(onlyOption.pop().slice('--only='.length)) : null;
const writeFixtures = process.argv.includes('--write-fixtures');
const [pagePath, merivanePath, outDir, firefoxPath] =
    process.argv.slice(2).filter((a) => !a.startsWith('--')).map((p) => path.resolve(p));
if (!outDir) {
  console.error('usage: node page_test.mjs [--only=PATTERN] [--write-fixtures] PAGE MERIVANE OUTDIR [FIREFOX]');
  process.exit(2);
}
const sourceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pageUrl = pathToFileURL(pagePath).href;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'merivane-page-'));

// The renderer of the page may grow by at most this much while a 50 MB
// list converts: the list passes through in 4 MiB reads and the cheat file
// leaves in 16 MiB folds, so neither is ever held whole.
const kMemoryBoundMiB = 32;
const kBigListBytes = 50 * 1000 * 1000;

// ---------------------------------------------------------------- helpers

// The export formats, in the order of the core's table, as the command
// line lists them: [name, title] pairs.  merivane-export stands beside
// merivane in the build.
function exportFormats() {
  const exporter = path.join(path.dirname(merivanePath), 'merivane-export');
  const run = spawnSync(exporter, ['--list-formats'], {encoding: 'utf8'});
  assert.equal(run.status, 0, 'merivane-export --list-formats');
  return run.stdout.split('\n').filter((line) => line !== '').map((line) => line.split('\t'));
}

// What the command line makes of |input|: its status, its last message
// line and the cheat file's bytes.
function nativeConvert(input, name = 'case') {
  const inFile = path.join(scratch, name + '.txt');
  const outFile = path.join(scratch, name + '.cht');
  fs.writeFileSync(inFile, input);
  fs.rmSync(outFile, {force: true});
  const run = spawnSync(merivanePath, [inFile, outFile], {encoding: 'latin1'});
  const lines = run.stdout.split('\n').filter((line) => line !== '');
  // The notes on standard error that name no line and count none.
  const onList = `merivane: ${inFile}: `;
  const listNotes = run.stderr.split('\n').filter((line) => line.startsWith(onList))
      .map((line) => line.slice(onList.length)).filter((note) => !/^[0-9]/.test(note));
  // The notes on lines, "merivane: PATH:LINE: words": [line, words].
  const onLine = `merivane: ${inFile}:`;
  const lineNotes = run.stderr.split('\n').filter((line) => line.startsWith(onLine))
      .map((line) => /^([0-9]+): (.*)$/.exec(line.slice(onLine.length))).filter((match) => match)
      .map(([, line, words]) => [line, words]);
  return {status: run.status, message: lines[lines.length - 1], output: fs.readFileSync(outFile), listNotes,
          lineNotes};
}

// The command line's notes on lines that a row shows among its notes, as
// the page words them: those that say more than the line's reason, which
// the table of ignored lines gives (its cheat is written without it), or
// than a count (a value to choose).  |group| writes the line's number as
// the page's language does.
function lineNotesShown(native, group = (line) => line) {
  return native.lineNotes.filter(([, words]) => /; |\(\?\)/.test(words))
      .map(([line, words]) => `line ${group(line)}: ${words}`);
}

// The command line's words that the tests compare, as the native program
// prints them: the message of a run that converted, and its notes on a
// list that is empty, of which nothing converts, that looks like a
// picture, or that ends early at byte 26.
const kCoreWords = (() => {
  const note = (input, name) => nativeConvert(input, name).listNotes[0];
  return {
    done: nativeConvert('"T"\r\n', 'words-done').message,
    empty: note('', 'words-empty'),
    nothingConverted: note('\r\n', 'words-nothing'),
    looksBinary: note(fs.readFileSync(path.join(sourceDir, 'doc/page.png')), 'words-binary'),
    endsEarlyAt26: note('"T"\r\n"A"\r\n80012345 0063\r\n\x1a"B"\r\n', 'words-early'),
  };
})();

async function pageConvert(page, input) {
  const reply = await page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const result = await window.merivane.convert(bytes);
    let binary = '';
    for (let i = 0; i < result.output.length; i += 0x8000) {
      binary += String.fromCharCode(...result.output.subarray(i, i + 0x8000));
    }
    return {...result, output: btoa(binary), outputIsBytes: result.output instanceof Uint8Array};
  }, Buffer.from(input).toString('base64'));
  assert.ok(reply.outputIsBytes, 'output is a Uint8Array');
  delete reply.outputIsBytes;
  reply.output = Buffer.from(reply.output, 'base64');
  return reply;
}

// The bytes behind a blob: URL of the page.
async function blobBytes(page, url) {
  const base64 = await page.evaluate(async (href) => {
    const bytes = new Uint8Array(await (await fetch(href)).arrayBuffer());
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary);
  }, url);
  return Buffer.from(base64, 'base64');
}

// A seeded generator, so that every run makes the same inputs.
function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function hex(next, digits) {
  let text = '';
  for (let i = 0; i < digits; ++i) text += '0123456789ABCDEF'[Math.floor(next() * 16)];
  return text;
}

// A code list like the real ones: games of cheats of codes, comments, now
// and then a line the format ignores, CR LF line ends.
function writeRealisticList(file, bytes, seed) {
  const next = random(seed);
  const out = fs.openSync(file, 'w');
  let written = 0;
  let game = 0;
  while (written < bytes) {
    const lines = [];
    lines.push(`"Game ${++game} (PAL)"`);
    const cheats = 1 + Math.floor(next() * 12);
    for (let c = 0; c < cheats; ++c) {
      lines.push(`"Cheat ${c + 1} of game ${game}"`);
      if (next() < 0.1) lines.push('# enable at the title screen');
      const codes = 1 + Math.floor(next() * 4);
      for (let k = 0; k < codes; ++k) {
        lines.push(next() < 0.02 ? `8${hex(next, 7)} ????` : `8${hex(next, 7)} ${hex(next, 4)}`);
      }
    }
    lines.push('.end', '');
    const text = Buffer.from(lines.join('\r\n') + '\r\n', 'latin1');
    fs.writeSync(out, text);
    written += text.length;
  }
  fs.closeSync(out);
}

function procStatus(pid, field) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  const match = status.match(new RegExp(`^${field}:\\s+(\\d+) kB`, 'm'));
  return match ? Number(match[1]) * 1024 : NaN;
}

function sha256(bytes) {
  return crypto.createHash('sha256').update(bytes).digest('hex');
}

async function waitForRows(page, count, timeout = 120000) {
  await page.waitForFunction(
      (n) => document.querySelectorAll('#results .result[data-status]').length >= n,
      {timeout}, count);
}

// Waits for |count| rows converted to |format| whose conversion is over.
async function waitForRowsIn(page, count, format, timeout = 120000) {
  await page.waitForFunction(
      (n, f) => document.querySelectorAll(`#results .result[data-status][data-format="${f}"]`).length >= n,
      {timeout}, count, format);
}

// --------------------------------------------------------------- browser

const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'merivane-chromium-'));
const downloadDir = path.join(scratch, 'downloads');
fs.mkdirSync(downloadDir);

// Every request that reaches the network goes through this proxy, which
// also serves the page, as a static host would.  So a request the page
// makes anywhere is seen here.
const proxySeen = [];
const pageBytes = fs.readFileSync(pagePath);
const proxy = http.createServer((request, response) => {
  proxySeen.push(request.url);
  const url = new URL(request.url, 'http://localhost');
  if (url.pathname === '/index.html') {
    response.writeHead(200, {'content-type': 'text/html; charset=utf-8'});
    response.end(pageBytes);
  } else {
    response.writeHead(404);
    response.end();
  }
});
await new Promise((resolve) => proxy.listen(0, '127.0.0.1', resolve));
const proxyPort = proxy.address().port;

const args = [
  '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  `--user-data-dir=${userDataDir}`,
];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args,
  defaultViewport: {width: 1000, height: 800},
});
const browserSession = await browser.target().createCDPSession();
await browserSession.send('Browser.setDownloadBehavior',
                          {behavior: 'allow', downloadPath: downloadDir, eventsEnabled: true});
const downloads = new Map();
browserSession.on('Browser.downloadWillBegin', (event) => downloads.set(event.guid, {name: event.suggestedFilename}));
browserSession.on('Browser.downloadProgress', (event) => {
  const download = downloads.get(event.guid);
  if (download) download.state = event.state;
});

// Requests as the page sees them, its worker's included.
const pageRequests = [];
const pageErrors = [];
// The pages live in a browser context of their own whose every request,
// their workers' included, goes through the proxy; the browser's own
// housekeeping does not.
let context = null;
let inFirefox = false;
// |locale|, if given, is the language the page is read in, as the reader's
// browser sets it (Chromium only).
let freshPage = async (url = pageUrl, locale = null) => {
  if (context) await context.close();
  for (const old of await browser.pages()) await old.close();
  context = await browser.createBrowserContext(
      {proxyServer: `http://127.0.0.1:${proxyPort}`, proxyBypassList: ['<-loopback>']});
  await browserSession.send('Browser.setDownloadBehavior', {
    behavior: 'allow', downloadPath: downloadDir, eventsEnabled: true, browserContextId: context.id,
  });
  const page = await context.newPage();
  if (locale) await (await page.createCDPSession()).send('Emulation.setLocaleOverride', {locale});
  page.on('request', (request) => pageRequests.push(request.url()));
  return openWatched(page, url);
};

// Keeps the page's errors, console errors included, and opens |url| on it
// once the converter is there.
async function openWatched(page, url) {
  page.on('pageerror', (error) => pageErrors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') pageErrors.push(message.text());
  });
  await page.goto(url);
  await page.waitForFunction(() => window.merivane !== undefined);
  return page;
}

// Clicks "Download all" and gives the zip it saves, opened: {path: bytes},
// in the zip's order.  |zipName| is the name the zip must be saved under.
async function downloadAllZip(page, zipName) {
  downloads.clear();
  fs.rmSync(path.join(downloadDir, zipName), {force: true});
  await page.click('#download-all');
  await waitForDownloads([zipName], 30000);
  const zip = fs.readFileSync(path.join(downloadDir, zipName));
  assert.equal(zip.readUInt32LE(0), 0x04034b50, 'the download is a zip');
  return Object.fromEntries(Object.entries(fflate.unzipSync(new Uint8Array(zip))).map(
      ([name, bytes]) => [name, Buffer.from(bytes)]));
}

async function waitForDownloads(names, timeout = 120000) {
  const start = Date.now();
  for (;;) {
    const done = [...downloads.values()].filter((d) => d.state === 'completed').map((d) => d.name);
    if (names.every((name) => done.includes(name))) return;
    if (Date.now() - start > timeout) throw new Error('downloads not done: ' + names.join(', '));
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// ------------------------------------------------------------------ tests

const edgeCases = [
  ['example list', fs.readFileSync(path.join(sourceDir, 'examples/example.txt'))],
  ['empty file', Buffer.alloc(0)],
  ['LF line ends', Buffer.from('"T"\n"A"\n80012345 0063\n.end\n')],
  ['CR LF and LF mixed', Buffer.from('"T"\r\n"A"\n80012345 0063\r\n# c\n.end\r\n')],
  ['lone CR inside a line', Buffer.from('"T\rx"\r\n"A"\r\n8001\r2345 0063\r\n')],
  ['CR CR LF', Buffer.from('"T"\r\r\n"A"\r\r\n80012345 0063\r\r\n.end\r\r\n')],
  ['CR at the very end', Buffer.from('"T"\r\n80012345 0063\r')],
  ['no line end at the end', Buffer.from('"T"\r\n"A"\r\n80012345 0063')],
  ['Ctrl-Z ends the input', Buffer.from('"T"\r\n"A"\r\n80012345 0063\r\n\x1a"B"\r\n80000000 0001\r\n')],
  ['Ctrl-Z inside a line', Buffer.from('"T"\r\n"A"\r\n8001\x1a2345 0063\r\n')],
  ['NUL bytes', Buffer.from('"T\0"\r\n"A"\r\n8001\x002345 0063\r\n\0\r\n#\0\r\n')],
  ['high bytes', Buffer.from([0x22, 0xc4, 0xe9, 0xff, 0x22, 0x0d, 0x0a, 0x22, 0x80, 0x9f, 0x0d, 0x0a,
                               0x41, 0xfe, 0x0d, 0x0a, 0xa0, 0x0d, 0x0a])],
  ['UTF-8 title', Buffer.from('"Pokémon Ōkami 日本"\r\n"無限"\r\n80012345 0063\r\n')],
  ['byte-order mark', Buffer.from('\xef\xbb\xbf"T"\r\n"A"\r\n80012345 0063\r\n.end\r\n', 'latin1')],
  ['only a byte-order mark', Buffer.from('\xef\xbb\xbf', 'latin1')],
  ['partial byte-order mark', Buffer.from('\xef\xbb"T"\r\n"A"\r\n80012345 0063\r\n', 'latin1')],
  ['byte-order mark after a CR', Buffer.from('\r\xef\xbb\xbf"T"\r\n', 'latin1')],
  ['two byte-order marks', Buffer.from('\xef\xbb\xbf\xef\xbb\xbf"T"\r\n"A"\r\n', 'latin1')],
  ...[78, 79, 80, 81, 158, 159, 160].map((n) => [`quoted line of ${n} bytes`,
    Buffer.from('"' + 'x'.repeat(n - 2) + '"\r\n"' + 'y'.repeat(n - 1) + '\r\n' + 'A'.repeat(n) + '\r\n')]),
  ['one 300 KB code line', Buffer.from('"T"\r\n"A"\r\n8' + '0123456789'.repeat(30000) + '\r\n.end\r\n')],
  ['one 300 KB title without its quote', Buffer.from('"' + 'title '.repeat(50000))],
  ['a comment of 100 KB', Buffer.from('#' + '#-'.repeat(50000) + '\r\n')],
  ['random bytes', (() => {
    const next = random(7);
    return Buffer.from(Array.from({length: 200000}, () => {
      const r = next();
      return r < 0.05 ? 10 : r < 0.08 ? 13 : r < 0.1 ? 34 : r < 0.102 ? 26 : Math.floor(next() * 256);
    }));
  })()],
  ['a list of 9 MB', (() => {
    const file = path.join(scratch, 'nine.txt');
    writeRealisticList(file, 9 * 1000 * 1000, 3);
    return fs.readFileSync(file);
  })()],
];

// Counts the page reports, each worked out by hand from the cheat file.
// The cheat file's lines are counted with its header line.
const countCases = [
  {input: '', counts: {games: 0, cheats: 0, codes: 0, comments: 0, cheatsWithoutCode: 0, lines: 1}},
  {input: '# a\n# b\n', counts: {games: 0, cheats: 0, codes: 0, comments: 2, cheatsWithoutCode: 0, lines: 3}},
  {input: '"T"\n"A"\n80012345 0063\n"B"\n"C"\n.end\n',
   counts: {games: 1, cheats: 3, codes: 1, comments: 0, cheatsWithoutCode: 2, lines: 11}},
  // Codes before any game: the quoted line that follows is a cheat.
  {input: '80012345 0063\n"A"\n80000000 0001\n',
   counts: {games: 0, cheats: 1, codes: 2, comments: 0, cheatsWithoutCode: 0, lines: 5}},
  // A cheat described as "-" writes a line "--", like a cheat's end.
  {input: '"T"\n"-"\n"A"\n80012345 0063\n"-"\n"-x"\n.end\n"U"\n',
   counts: {games: 2, cheats: 4, codes: 1, comments: 0, cheatsWithoutCode: 3, lines: 13}},
  {input: '"T"\n"A"\nD0012345 0063\nE0012345 0063\nf0012345 0063\n#"x"\n.end\n',
   counts: {games: 1, cheats: 1, codes: 2, comments: 1, cheatsWithoutCode: 0, lines: 9}},
  {input: '"T\n"' + '-'.repeat(200) + '\n',
   counts: {games: 1, cheats: 1, codes: 0, comments: 0, cheatsWithoutCode: 1, lines: 3}},
  {input: '"', counts: {games: 1, cheats: 0, codes: 0, comments: 0, cheatsWithoutCode: 0, lines: 2}},
];

const tests = [];
// |alsoFirefox|: the test runs in Firefox too, where one is given.
function test(name, body, alsoFirefox = false) {
  if (only && !only.test(name)) return;
  tests.push({name, body, alsoFirefox});
}

test('upload examples/example.txt through #files', async () => {
  const page = await freshPage();
  const input = await page.$('#files');
  await input.uploadFile(path.join(sourceDir, 'examples/example.txt'));
  await waitForRows(page, 1);
  const row = await page.$eval('#results .result', (li) => ({
    name: li.querySelector('h2').textContent,
    format: li.querySelector('.row-format').textContent,
    outcome: li.querySelector('.outcome').textContent,
    download: li.querySelector('a.download').getAttribute('download'),
    href: li.querySelector('a.download').href,
    counts: [...li.querySelectorAll('.counts div')].map((d) => [d.querySelector('dt').textContent,
                                                                  d.querySelector('dd').textContent]),
    preview: li.querySelector('.preview pre').textContent,
    more: li.querySelector('.preview .more').textContent,
    warning: li.classList.contains('warning'),
    notes: [...li.querySelectorAll('.notes li')].map((n) => [n.textContent, n.classList.contains('warns')]),
  }));
  const expected = fs.readFileSync(path.join(sourceDir, 'examples/example.cht'));
  assert.equal(row.name, 'example.txt');
  assert.equal(row.format, 'Cheat file for PSEMU');
  assert.equal(row.outcome, kCoreWords.done);
  assert.equal(row.download, 'example.cht');
  assert.ok((await blobBytes(page, row.href)).equals(expected), 'the download is examples/example.cht');
  const lines = expected.toString('latin1').split('\r\n');
  const text = (pattern) => String(lines.filter((line) => pattern.test(line)).length);
  assert.deepEqual(row.counts, [
    ['games', text(/^\*S\?{8}\|/)],
    ['cheats', String(text(/^-/) - text(/^--$/))],
    ['code lines', text(/^[0-9A-F]/)],
    ['comment lines', String(text(/^#/) - 1)],
  ]);
  assert.equal(row.preview, lines.slice(0, 12).join('\n'));
  // An ordinary list: plain success, nothing to warn of.
  assert.equal(row.warning, false);
  assert.deepEqual(row.notes, [['No line was ignored.', false], ['Every cheat has a code line.', false]]);
  assert.equal(row.more, `\u2026 ${lines.length - 1 - 12} more lines`);
  if (inFirefox) return;
  await page.screenshot({path: path.join(outDir, 'screenshot.png'), fullPage: true});
  await checkScreenshot(page, path.join(outDir, 'screenshot.png'));
  await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: 'dark'}]);
  const dark = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  await page.screenshot({path: path.join(outDir, 'screenshot-dark.png'), fullPage: true});
  await checkScreenshot(page, path.join(outDir, 'screenshot-dark.png'));
  await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: 'light'}]);
  const light = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  assert.notEqual(dark, light, 'the page follows the system colour scheme');
}, true);

test('edge inputs convert exactly as on the command line', async () => {
  const page = await freshPage();
  for (const [name, input] of edgeCases) {
    const native = nativeConvert(input);
    const reply = await pageConvert(page, input);
    assert.equal(native.status, 0, name);
    assert.equal(reply.status, native.status, name);
    assert.equal(reply.message, native.message, name);
    assert.ok(reply.output.equals(native.output),
              `${name}: ${reply.output.length} bytes against ${native.output.length}`);
    assert.deepEqual(reply.listNotes.map((note) => note.text), native.listNotes, name);
  }
}, true);

test('counts of games, cheats, code lines and comment lines', async () => {
  const page = await freshPage();
  for (const {input, counts} of countCases) {
    const reply = await pageConvert(page, Buffer.from(input, 'latin1'));
    assert.deepEqual(reply.counts, counts, JSON.stringify(input));
  }
});

// Why a line was ignored, in the core's words for each reason: those the
// glue gives for a line of each kind, each of which begins with the
// command line's brief words for it on its standard error.
const kReasonLines = {
  lowerCaseCode: 'd0012345 0063', placeholder: '????', indented: '  80012345 0063', endNotLowerCase: '.END',
  noKind: '$ none',
};
let reasonsOfCore = null;
async function reasonWords(page) {
  if (reasonsOfCore) return reasonsOfCore;
  const list = ['"T"', '"A"', ...Object.values(kReasonLines)].join('\r\n') + '\r\n';
  const reply = await pageConvert(page, Buffer.from(list));
  const native = nativeConvert(list, 'reasons');
  assert.deepEqual(reply.ignored.map(({line}) => line), [3, 4, 5, 6, 7]);
  for (const {line, reason} of reply.ignored) {
    const [, words] = native.lineNotes.find(([at]) => Number(at) === line);
    const brief = /^line ignored: ([^;]*)/.exec(words)[1];
    assert.ok(reason.startsWith(brief + ': '), `${reason} begins with ${brief}`);
  }
  reasonsOfCore = Object.fromEntries(Object.keys(kReasonLines).map((key, i) => [key, reply.ignored[i].reason]));
  return reasonsOfCore;
}

test('ignored lines are reported with their line numbers', async () => {
  const page = await freshPage();
  const kReasonWords = await reasonWords(page);
  const input = '"T"\r\n"A"\r\n????\r\n  80012345 0063\r\n\r\n \t\r\n80012345 0063\r\n.end\r\n';
  const reply = await pageConvert(page, Buffer.from(input));
  assert.deepEqual(reply.ignored, [{line: 3, text: '????', reason: kReasonWords.placeholder},
                                   {line: 4, text: '  80012345 0063', reason: kReasonWords.indented}]);
  const long = Buffer.concat([Buffer.from('$' + 'é'.repeat(100) + '\n'), Buffer.from([0xff, 0x0a])]);
  const longReply = await pageConvert(page, long);
  // A long line is told by its first piece, 79 bytes; bytes that are not
  // UTF-8 are read as Windows-1252.
  assert.deepEqual(longReply.ignored, [{line: 1, text: '$' + 'é'.repeat(39), reason: kReasonWords.noKind},
                                       {line: 2, text: '\u00ff', reason: kReasonWords.noKind}]);
  const file = path.join(scratch, 'ignored.txt');
  fs.writeFileSync(file, input);
  await (await page.$('#files')).uploadFile(file);
  await waitForRows(page, 1);
  const shown = await page.$$eval('#results .result .ignored tr', (rows) =>
    rows.slice(1).map((tr) => [...tr.querySelectorAll('td')].map((td) => td.textContent)));
  assert.deepEqual(shown.map((cells) => cells.slice(0, 2)), [['3', '????'], ['4', '  80012345 0063']]);
  assert.match(shown[0][2], /^a placeholder to fill in/);
  assert.match(shown[1][2], /^an indented line/);
}, true);

// What a row shows, for the tests that look at rows.
async function rowsShown(page) {
  return page.$$eval('#results .result', (items) => items.map((li) => ({
    name: li.querySelector('h2').textContent,
    outcome: li.querySelector('.outcome').textContent,
    warning: li.classList.contains('warning'),
    notes: [...li.querySelectorAll('.notes li')].map((n) => n.textContent),
    warns: [...li.querySelectorAll('.notes li.warns')].map((n) => n.textContent),
    id: li.id,
    download: li.querySelector('a.download')?.getAttribute('download') ?? null,
    href: li.querySelector('a.download')?.href ?? null,
    preview: li.querySelector('.preview pre')?.textContent ?? null,
    more: li.querySelector('.preview .more')?.textContent ?? null,
    ignored: [...li.querySelectorAll('.ignored tr')].slice(1).map((tr) =>
      [...tr.querySelectorAll('td')].map((td) => td.textContent)),
  })));
}

// A whole page's screenshot in |file|: a PNG file, as wide as the
// viewport and as tall as the page, or the viewport where the page is
// shorter.  Gives its bytes.
async function checkScreenshot(page, file) {
  const bytes = fs.readFileSync(file);
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  assert.ok(bytes.length > 33 && bytes.subarray(0, 8).equals(signature), `${file} is a PNG file`);
  assert.equal(bytes.toString('latin1', 12, 16), 'IHDR', `${file} begins with its header`);
  const expected = await page.evaluate(() => ({
    width: window.innerWidth,
    height: Math.max(window.innerHeight, Math.ceil(document.documentElement.scrollHeight)),
  }));
  assert.deepEqual({width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20)}, expected,
                   `the size of ${file}`);
  return bytes;
}

// Screenshots of the page as it stands, light and dark, wide and narrow:
// each of the size of the page, and the dark one not the light one.
async function screenshots(page, name) {
  for (const [width, size] of [[1000, 'wide'], [390, 'narrow']]) {
    await page.setViewport({width, height: 800});
    const shots = [];
    for (const scheme of ['light', 'dark']) {
      await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: scheme}]);
      const file = path.join(outDir, `${name}-${scheme}-${size}.png`);
      await page.screenshot({path: file, fullPage: true});
      shots.push(await checkScreenshot(page, file));
    }
    assert.ok(!shots[0].equals(shots[1]), `the ${size} screenshots differ in light and dark`);
  }
  await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: 'light'}]);
  await page.setViewport({width: 1000, height: 800});
}

// A list with a line of each mistake a user makes: the lines are ignored,
// the cheats they belonged to are left with no code, and the .END leaves
// the game open, so the next title is one more cheat of it.
const kMistakes = [
  '"Harbour Racer 2 (PAL)"',
  '"Infinite Credits"',
  'd009c4a8 0063',
  '"Always First Place"',
  '???????? 0001',
  '"All Tracks Open"',
  '  D00B2210 0000',
  '.END',
  '"Starfall Knights"',
  '"Max Gold"',
  '80109A20 967F',
  '.end',
].join('\r\n') + '\r\n';

test('a list with mistakes: the warning state, the counts and a reason for each line', async () => {
  const page = await freshPage();
  const kReasonWords = await reasonWords(page);
  const reply = await pageConvert(page, Buffer.from(kMistakes));
  assert.deepEqual(reply.ignored.map((i) => [i.line, i.reason]),
                   [[3, kReasonWords.lowerCaseCode], [5, kReasonWords.placeholder], [7, kReasonWords.indented],
                    [8, kReasonWords.endNotLowerCase]]);
  assert.deepEqual(reply.counts, {games: 1, cheats: 5, codes: 1, comments: 0, cheatsWithoutCode: 4, lines: 11});
  const file = path.join(scratch, 'mistakes.txt');
  fs.writeFileSync(file, kMistakes);
  await (await page.$('#files')).uploadFile(file);
  await waitForRows(page, 1);
  const [row] = await rowsShown(page);
  // The command line's message stays; the row warns under it.
  assert.equal(row.outcome, kCoreWords.done);
  assert.equal(row.warning, true);
  assert.deepEqual(row.warns, ['4 lines were ignored.', '4 cheats have no code line.',
                               ...lineNotesShown(nativeConvert(kMistakes, 'mistakes'))]);
  assert.deepEqual(row.ignored.map((cells) => cells.slice(0, 2)),
                   [['3', 'd009c4a8 0063'], ['5', '???????? 0001'], ['7', '  D00B2210 0000'], ['8', '.END']]);
  const reasons = row.ignored.map((cells) => cells[2]);
  assert.match(reasons[0], /^a code in lower-case hex: a code line begins with 0-9 or A-F in capitals/);
  assert.match(reasons[1], /^a placeholder to fill in/);
  assert.match(reasons[2], /^an indented line/);
  assert.match(reasons[3], /^\.end not in lower case: .*the next title becomes a cheat of this game/);
}, true);

test('a picture picked by mistake, and bytes no text holds, are not taken for text', async () => {
  const page = await freshPage();
  const png = path.join(sourceDir, 'doc/page.png');
  const controls = path.join(scratch, 'controls.txt');
  fs.writeFileSync(controls, '"T"\r\n"A\0\0"\r\n8001\x01 0001\r\n');
  const ended = path.join(scratch, 'ended.txt');
  fs.writeFileSync(ended, '"T"\r\n"A"\r\n80012345 0063\r\n.end\r\n\x1a');
  const behind = path.join(scratch, 'behind.txt');
  fs.writeFileSync(behind, '"T"\r\n"A"\r\n80012345 0063\r\n\x1a"B"\r\n80000000 0001\r\n');
  await (await page.$('#files')).uploadFile(png, controls, ended, behind);
  await waitForRows(page, 4);
  const rows = await rowsShown(page);
  assert.deepEqual(rows.map((r) => [r.name, r.outcome, r.warning, r.warns]), [
    // Its first line, "\x89PNG", is one of none of the kinds; its Ctrl-Z
    // at byte 7 ends it, and NUL bytes lie after.
    ['page.png', kCoreWords.done, true,
     ['1 line was ignored.', kCoreWords.looksBinary]],
    ['controls.txt', kCoreWords.done, true,
     [kCoreWords.looksBinary]],
    // A Ctrl-Z after the lines is how DOS ends a text file.
    ['ended.txt', kCoreWords.done, false, []],
    // Text after it is a list that goes on, as where two files were joined.
    ['behind.txt', kCoreWords.done, true,
     [kCoreWords.endsEarlyAt26]],
  ]);
  const reply = await pageConvert(page, fs.readFileSync(png));
  assert.deepEqual(reply.input, {nulBytes: 0, controlBytes: 0, ctrlZAt: 7});
}, true);

test('one file uploaded twice: two download names, "Download all" saves both, "Clear" empties the rows', async () => {
  const page = await freshPage();
  const example = path.join(sourceDir, 'examples/example.txt');
  await (await page.$('#files')).uploadFile(example);
  await waitForRows(page, 1);
  await (await page.$('#files')).uploadFile(example);
  await waitForRows(page, 2);
  const rows = await rowsShown(page);
  assert.deepEqual(rows.map((r) => r.download), ['example.cht', 'example (2).cht']);
  assert.equal(await page.$eval('#results .result:nth-child(2) a.download', (a) => a.textContent),
               'Download example (2).cht');
  assert.equal(await page.$eval('#download-all', (b) => b.hidden), false);
  if (!inFirefox) {
    // One zip of both, each under its download name, with its bytes.
    const zip = await downloadAllZip(page, 'PSEMU cheat files.zip');
    assert.deepEqual(Object.keys(zip), ['example.cht', 'example (2).cht']);
    const hrefs = await page.$$eval('#results .result a.download', (links) => links.map((a) => a.href));
    for (const [i, name] of Object.keys(zip).entries()) {
      assert.ok(zip[name].equals(await blobBytes(page, hrefs[i])), `${name} in the zip`);
    }
    assert.ok(zip['example (2).cht'].equals(fs.readFileSync(path.join(sourceDir, 'examples/example.cht'))));
  }
  await page.click('#clear');
  assert.equal(await page.$$eval('#results > *', (items) => items.length), 0);
  assert.equal(await page.$eval('#actions', (p) => p.hidden), true);
  // The names went with the rows.
  await (await page.$('#files')).uploadFile(example);
  await waitForRows(page, 1);
  assert.deepEqual((await rowsShown(page)).map((r) => r.download), ['example.cht']);
  assert.equal(await page.$eval('#download-all', (b) => b.hidden), true);
  assert.equal(await page.$eval('#actions', (p) => p.hidden), false);
  // "Clear" while a list converts: neither it nor the lists after it come
  // back.
  const nine = path.join(scratch, 'nine again.txt');
  writeRealisticList(nine, 9 * 1000 * 1000, 3);
  await (await page.$('#files')).uploadFile(nine, example);
  await page.waitForSelector('#results .result:nth-child(2)');
  // The rows grow while the list converts, and a click by coordinates can
  // land where the button was a moment before: the button's own click.
  await page.$eval('#clear', (button) => button.click());
  await (await page.$('#files')).uploadFile(example);
  await waitForRows(page, 1);
  assert.deepEqual((await rowsShown(page)).map((r) => r.download), ['example.cht']);
  assert.equal(await page.$eval('#download-all', (b) => b.hidden), true);
}, true);

test('a cut preview ends with "\u2026" and the number of lines not shown', async () => {
  const page = await freshPage();
  const files = [
    ['short.txt', '"T"\r\n"A"\r\n80012345 0063\r\n.end\r\n'],
    ['twelve.txt', '# 1\r\n# 2\r\n# 3\r\n# 4\r\n# 5\r\n# 6\r\n# 7\r\n# 8\r\n# 9\r\n# 10\r\n# 11\r\n'],
    ['thirteen.txt', '# 1\r\n# 2\r\n# 3\r\n# 4\r\n# 5\r\n# 6\r\n# 7\r\n# 8\r\n# 9\r\n# 10\r\n# 11\r\n# 12\r\n'],
    ['long.txt', '"T"\r\n"A"\r\n8' + '0123456789'.repeat(30000) + '\r\n.end\r\n'],
  ].map(([name, text]) => {
    const file = path.join(scratch, name);
    fs.writeFileSync(file, text);
    return file;
  });
  await (await page.$('#files')).uploadFile(...files);
  await waitForRows(page, files.length);
  assert.deepEqual((await rowsShown(page)).map((r) => r.more), [
    null,
    null,
    '\u2026 1 more line',
    // The preview's bytes end inside the long code line.
    '\u2026 the rest of line 4 and 3 more lines',
  ]);
}, true);

test('screenshots of rows that warn and rows that do not', async () => {
  const page = await freshPage();
  const mistakes = path.join(scratch, 'mistakes.txt');
  fs.writeFileSync(mistakes, kMistakes);
  await (await page.$('#files')).uploadFile(mistakes, path.join(sourceDir, 'doc/page.png'),
                                            path.join(sourceDir, 'examples/example.txt'));
  await waitForRows(page, 3);
  // The rows the screenshots show: two that warn and one that does not.
  assert.deepEqual((await rowsShown(page)).map((r) => [r.name, r.outcome, r.warning, r.download]), [
    ['mistakes.txt', kCoreWords.done, true, 'mistakes.cht'],
    ['page.png', kCoreWords.done, true, 'page.cht'],
    ['example.txt', kCoreWords.done, false, 'example.cht'],
  ]);
  await screenshots(page, 'rows');
});

test('several files: a row each, "Download all", a read failure in the command line\'s words', async () => {
  const page = await freshPage();
  const big = path.join(scratch, 'big list.txt');
  writeRealisticList(big, 30 * 1000 * 1000, 11);
  const small = path.join(scratch, 'small.list.txt');
  fs.writeFileSync(small, '"T"\r\n"A"\r\n80012345 0063\r\n');
  const example = path.join(sourceDir, 'examples/example.txt');
  await (await page.$('#files')).uploadFile(big, small, example);
  // The browser took the file as it was when chosen; changed since, it can
  // no longer be read.  The big list is converted first, so this comes in
  // time.
  fs.writeFileSync(small, 'changed');
  fs.utimesSync(small, new Date(), new Date(Date.now() + 60000));
  await waitForRows(page, 3);
  const rows = await page.$$eval('#results .result', (items) => items.map((li) => ({
    name: li.querySelector('h2').textContent,
    status: li.dataset.status,
    outcome: li.querySelector('.outcome').textContent,
    download: li.querySelector('a.download')?.getAttribute('download') ?? null,
  })));
  assert.deepEqual(rows, [
    {name: 'big list.txt', status: '0', outcome: kCoreWords.done, download: 'big list.cht'},
    {name: 'small.list.txt', status: '4', outcome: 'cant read small.list.txt exiting', download: null},
    {name: 'example.txt', status: '0', outcome: kCoreWords.done, download: 'example.cht'},
  ]);
  assert.equal(await page.$eval('#download-all', (b) => b.hidden), false);
  const zip = await downloadAllZip(page, 'PSEMU cheat files.zip');
  assert.deepEqual(Object.keys(zip), ['big list.cht', 'example.cht']);
  assert.ok(zip['example.cht'].equals(fs.readFileSync(path.join(sourceDir, 'examples/example.cht'))));
  assert.equal(sha256(zip['big list.cht']), sha256(nativeConvert(fs.readFileSync(big), 'big').output));
  // The row that failed took no name.
  fs.writeFileSync(small, '"T"\r\n"A"\r\n80012345 0063\r\n');
  await (await page.$('#files')).uploadFile(small);
  await waitForRows(page, 4);
  assert.equal(await page.$eval('#results .result:nth-child(4) a.download', (a) => a.getAttribute('download')),
               'small.list.cht');
});

let memoryFigures = '';
test(`a ${kBigListBytes / 1e6} MB list through the page, its memory bounded`, async () => {
  const page = await freshPage();
  const big = path.join(scratch, 'fifty.txt');
  writeRealisticList(big, kBigListBytes, 5);
  const info = await browserSession.send('SystemInfo.getProcessInfo');
  const renderers = info.processInfo.filter((p) => p.type === 'renderer').map((p) => p.id);
  const browserPid = browser.process().pid;
  for (const pid of [...renderers, browserPid]) fs.writeFileSync(`/proc/${pid}/clear_refs`, '5');
  const before = new Map([...renderers, browserPid].map((pid) => [pid, procStatus(pid, 'VmRSS')]));
  await (await page.$('#files')).uploadFile(big);
  await page.waitForSelector('#results .result progress', {timeout: 30000});
  await waitForRows(page, 1, 300000);
  const growth = (pid) => procStatus(pid, 'VmHWM') - before.get(pid);
  const rendererGrowth = Math.max(...renderers.map(growth));
  const browserGrowth = growth(browserPid);
  const mib = (bytes) => (bytes / 1048576).toFixed(1);
  const renderer = `renderer peak +${mib(rendererGrowth)} MiB over ${mib(before.get(renderers[0]))} MiB`;
  memoryFigures = `${renderer}; browser process (which keeps the finished Blob) peak +${mib(browserGrowth)} MiB`;
  console.log('  memory: ' + memoryFigures);
  assert.ok(rendererGrowth < kMemoryBoundMiB * 1048576,
            `the page grew by ${mib(rendererGrowth)} MiB, over ${kMemoryBoundMiB} MiB`);
  assert.equal(await page.$eval('#results .result .outcome', (p) => p.textContent),
               kCoreWords.done);
  downloads.clear();
  await page.click('#results .result a.download');
  await waitForDownloads(['fifty.cht']);
  assert.equal(sha256(fs.readFileSync(path.join(downloadDir, 'fifty.cht'))),
               sha256(nativeConvert(fs.readFileSync(big), 'fifty').output));
});

// Files of |contents| ({name: text or bytes}) in the scratch folder, in
// that order; gives their paths.
function scratchFiles(contents) {
  return Object.entries(contents).map(([name, bytes]) => {
    const file = path.join(scratch, name);
    fs.writeFileSync(file, typeof bytes === 'string' ? Buffer.from(bytes, 'latin1') : bytes);
    return file;
  });
}

test('warnings for a list with nothing to convert and for a file that is not text', async () => {
  const page = await freshPage();
  const cases = [
    ['empty.txt', '', [kCoreWords.empty]],
    // Blank lines are not told as ignored, and nothing comes of them.
    ['blank.txt', '\r\n  \r\n\t\r\n',
     [kCoreWords.nothingConverted]],
    ['ignored only.txt', '  80012345 0063\r\n???? 0001\r\nd0012345 0063\r\n',
     ['3 lines were ignored.', kCoreWords.nothingConverted]],
    // More than the command line names one by one: its count of the rest
    // is about lines, not the list.
    ['many ignored.txt', '"T"\r\n"A"\r\n' + 'd0012345 0063\r\n'.repeat(12) + '80012345 0063\r\n',
     ['12 lines were ignored.']],
    ['picture.png', fs.readFileSync(path.join(sourceDir, 'doc/page.png')),
     ['1 line was ignored.', kCoreWords.looksBinary]],
    // Something came of each of these: no warning of their own.
    ['comment.txt', '# only a comment\r\n', []],
    ['end only.txt', '.end\r\n', []],
    ['title only.txt', '"T"\r\n', []],
  ];
  const files = scratchFiles(Object.fromEntries(cases.map(([name, text]) => [name, text])));
  await (await page.$('#files')).uploadFile(...files);
  await waitForRows(page, files.length);
  const rows = await rowsShown(page);
  // The command line's notes on lines come between the page's counts and
  // its notes on the whole list.
  const natives = files.map((file, i) => nativeConvert(fs.readFileSync(file), `warned${i}`));
  assert.deepEqual(rows.map((r) => [r.name, r.warns]), cases.map(([name, , warns], i) => [name, [
    ...warns.filter((w) => !natives[i].listNotes.includes(w)), ...lineNotesShown(natives[i]),
    ...warns.filter((w) => natives[i].listNotes.includes(w))]]));
  for (const row of rows) assert.equal(row.warning, row.warns.length > 0, row.name);
  for (const [i, file] of files.entries()) {
    const native = nativeConvert(fs.readFileSync(file), `warned${i}`);
    assert.ok((await blobBytes(page, rows[i].href)).equals(native.output), `the download of ${rows[i].name}`);
    // The warnings on the whole list are the command line's notes.
    assert.deepEqual(rows[i].warns.filter((text) => !/^[0-9]+ lines? w|^line /.test(text)), native.listNotes,
                     rows[i].name);
  }
  // Each by its kind, as the core gives it; those on lines name theirs.
  assert.deepEqual(await page.$$eval('#results .notes li[data-kind]:not([data-line])', (items) => items.map((li) => li.dataset.kind)),
                   ['empty', 'nothingConverted', 'nothingConverted', 'looksBinary']);
}, true);

test('previews and ignored lines read as UTF-8 where they are, else as Windows-1252', async () => {
  const page = await freshPage();
  // The preview's bytes end 16384 bytes into the cheat file: the long
  // title below has its cut inside an "é".
  const header = nativeConvert('', 'header').output.length;
  const longTitle = 'é'.repeat(9000);
  const contents = {
    'latin.txt': '"Caf\xe9 Racer"\r\n"Vie \xe0 l\'infini"\r\n80012345 0063\r\nd0012345 \xe9\r\n.end\r\n',
    'utf8.txt': Buffer.from('"Café Racer"\r\n"Vie à l\'infini"\r\n80012345 0063\r\nd0012345 é\r\n.end\r\n'),
    'mixed.txt': Buffer.concat([Buffer.from('"Pokémon"\r\n'), Buffer.from('"Caf\xe9"\r\n80012345 0063\r\n', 'latin1')]),
    'cp1252.txt': '"\x93Quoted\x94 \x80 \x85"\r\n"A"\r\n80012345 0063\r\n',
    'cut.txt': Buffer.from(`"${longTitle}"\r\n"A"\r\n80012345 0063\r\n`),
    'long ignored.txt': Buffer.concat([Buffer.from('$$' + 'é'.repeat(60) + '\r\n'),
                                       Buffer.from('$Caf\xe9\r\n', 'latin1')]),
  };
  const files = scratchFiles(contents);
  await (await page.$('#files')).uploadFile(...files);
  await waitForRows(page, files.length);
  const rows = await page.$$eval('#results .result', (items) => items.map((li) => ({
    preview: li.querySelector('.preview pre').textContent.split('\n').slice(1),
    ignored: [...li.querySelectorAll('.ignored td.text')].map((td) => td.textContent),
    href: li.querySelector('a.download').href,
  })));
  assert.deepEqual(rows.map((r) => [r.preview, r.ignored]), [
    [['*S????????|Café Racer', "-Vie à l'infini", '80012345 0063', '--', '**', ''], ['d0012345 é']],
    [['*S????????|Café Racer', "-Vie à l'infini", '80012345 0063', '--', '**', ''], ['d0012345 é']],
    [['*S????????|Pokémon', '-Café', '80012345 0063'], []],
    [['*S????????|\u201cQuoted\u201d \u20ac \u2026', '-A', '80012345 0063'], []],
    // The cut "é" is left out, not shown as another character.
    [['*S????????|' + 'é'.repeat((16384 - header - '*S????????|'.length) >> 1)], []],
    // The first piece of a long line is its first 79 bytes, cut inside an
    // "é" too.
    [[], ['$$' + 'é'.repeat(38), '$Café']],
  ]);
  for (const [i, file] of files.entries()) {
    const native = nativeConvert(fs.readFileSync(file), `decoded${i}`);
    assert.ok((await blobBytes(page, rows[i].href)).equals(native.output), `the download of ${files[i]}`);
  }
}, true);

test('the help: what a code list looks like, what the cheat file is for, and the example to try', async () => {
  const page = await freshPage();
  const help = await page.$eval('#help', (section) => ({
    heading: section.querySelector('h2').textContent,
    sample: section.querySelector('pre').textContent,
    text: section.textContent,
  }));
  assert.equal(help.heading, 'What it takes, and what it gives');
  const example = fs.readFileSync(path.join(sourceDir, 'examples/example.txt'), 'latin1').split('\r\n');
  const sample = help.sample.split('\n');
  assert.equal(sample.length, 5);
  // The sample is a game of examples/example.txt: a title, a description,
  // two codes and .end, as they stand there.
  assert.deepEqual(sample, ['"Harbour Racer 2 (PAL)"', '"Always First Place"', '800A1B3C 0001', '800A1B3E 0000',
                            '.end']);
  for (const line of sample) assert.ok(example.includes(line), `${line} is a line of examples/example.txt`);
  assert.match(help.text, /PSEMU format, which PlayStation emulators that read PSEMU cheat files load/);
  // The example's row, as the row of examples/example.txt chosen.
  await page.click('#try-example');
  await waitForRows(page, 1);
  await (await page.$('#files')).uploadFile(path.join(sourceDir, 'examples/example.txt'));
  await waitForRows(page, 2);
  const rows = await rowsShown(page);
  const native = nativeConvert(fs.readFileSync(path.join(sourceDir, 'examples/example.txt')), 'example');
  assert.equal(rows[0].name, 'example.txt');
  assert.equal(rows[0].outcome, native.message);
  assert.equal(rows[0].download, 'example.cht');
  assert.ok((await blobBytes(page, rows[0].href)).equals(native.output), 'the example downloads as the command line writes it');
  const same = (row) => ({...row, download: null, href: null, id: null});
  assert.deepEqual(same(rows[0]), same(rows[1]));
  assert.equal(rows[0].preview, native.output.toString('latin1').split('\r\n').slice(0, 12).join('\n'));
}, true);

test('over several lists: how many converted cleanly, and a link to each row that needs a look', async () => {
  const page = await freshPage();
  const files = scratchFiles({
    'clean one.txt': '"T"\r\n"A"\r\n80012345 0063\r\n.end\r\n',
    'lower case.txt': '"T"\r\n"A"\r\nd0012345 0063\r\n80012345 0063\r\n.end\r\n',
    'clean two.txt': '# nothing wrong\r\n"U"\r\n"B"\r\n80000000 0001\r\n.end\r\n',
    'no code.txt': '"T"\r\n"A"\r\n.end\r\n',
    'empty.txt': '',
    // A line of it is ignored, but what it is says more.
    'picture.png': fs.readFileSync(path.join(sourceDir, 'doc/page.png')),
  });
  await (await page.$('#files')).uploadFile(files[0]);
  await waitForRows(page, 1);
  // One list is its row alone.
  assert.equal(await page.$eval('#overview', (section) => section.hidden), true);
  await (await page.$('#files')).uploadFile(...files.slice(1));
  await waitForRows(page, files.length);
  const overview = await page.$eval('#overview', (section) => ({
    hidden: section.hidden,
    text: section.querySelector('p').textContent,
    items: [...section.querySelectorAll('li')].map((li) => [li.textContent, li.querySelector('a').getAttribute('href')]),
  }));
  const ids = await page.$$eval('#results .result', (items) => items.map((li) => li.id));
  assert.equal(new Set(ids).size, files.length, `each row has its own id: ${ids}`);
  assert.deepEqual(overview, {
    hidden: false,
    text: '6 lists, for PSEMU: 2 converted cleanly, 4 need a look:',
    items: [['lower case.txt \u2013 1 line was ignored.', '#' + ids[1]],
            ['no code.txt \u2013 1 cheat has no code line.', '#' + ids[3]],
            [`empty.txt \u2013 ${kCoreWords.empty}`, '#' + ids[4]],
            [`picture.png \u2013 ${kCoreWords.looksBinary}`, '#' + ids[5]]],
  });
  // The link leads to the row.
  await page.click('#overview li:nth-child(2) a');
  assert.equal(await page.evaluate(() => location.hash), '#' + ids[3]);
  assert.equal(await page.evaluate(() => document.activeElement.id), ids[3]);
  await page.click('#clear');
  assert.equal(await page.$eval('#overview', (section) => section.hidden), true);
  await (await page.$('#files')).uploadFile(files[0], files[2]);
  await waitForRows(page, 2);
  assert.equal(await page.$eval('#overview p', (p) => p.textContent), 'All 2 lists converted cleanly, for PSEMU.');
  assert.equal(await page.$$eval('#overview li', (items) => items.length), 0);
  // In another format, the overview names it.
  await chooseFormat(page, 'retroarch');
  await waitForRowsIn(page, 2, 'retroarch');
  assert.equal(await page.$eval('#overview p', (p) => p.textContent), 'All 2 lists converted cleanly, for RetroArch.');
}, true);

test('the picker\'s status says what was chosen', async () => {
  const page = await freshPage();
  const status = () => page.$eval('#chosen', (p) => [p.textContent, p.getAttribute('role'),
                                                      getComputedStyle(p).display !== 'none']);
  assert.deepEqual(await status(), ['No list chosen yet.', 'status', true]);
  // The native picker, whose own text would still say "No file chosen",
  // is out of sight; its label is the button seen.
  assert.deepEqual(await page.$eval('#files', (input) => [input.getBoundingClientRect().width <= 1,
                                                          input.getAttribute('aria-describedby')]),
                   [true, 'chosen']);
  const files = scratchFiles({'a.txt': '"T"\r\n', 'b.txt': '"U"\r\n', 'c.txt': '"V"\r\n'});
  await (await page.$('#files')).uploadFile(...files);
  await waitForRows(page, 3);
  assert.deepEqual(await status(), ['3 lists chosen: a.txt, b.txt, c.txt', 'status', true]);
  const seven = scratchFiles(Object.fromEntries('defghij'.split('').map((c) => [`${c}.txt`, '"T"\r\n'])));
  await (await page.$('#files')).uploadFile(...seven);
  // Every list shown, over both times.
  assert.deepEqual(await status(), ['10 lists chosen: a.txt, b.txt, c.txt, d.txt, e.txt, and 5 more', 'status', true]);
  await waitForRows(page, 10);
  // A new format changes the lists shown, not what was chosen.
  await chooseFormat(page, 'duckstation');
  await waitForRowsIn(page, 10, 'duckstation');
  assert.deepEqual(await status(), ['10 lists chosen: a.txt, b.txt, c.txt, d.txt, e.txt, and 5 more', 'status', true]);
  await page.click('#clear');
  assert.deepEqual(await status(), ['No list chosen yet.', 'status', true]);
  await page.click('#try-example');
  assert.deepEqual(await status(), ['1 list chosen: example.txt', 'status', true]);
  await waitForRows(page, 1);
}, true);

test('numbers as the reader\'s language groups them', async () => {
  const [list] = scratchFiles({
    'large.txt': '"T"\r\n"A"\r\n' + '80012345 0063\r\n'.repeat(1234) + 'd0012345 0063\r\n'.repeat(1500),
  });
  for (const [locale, group] of [['de-DE', '.'], ['en-US', ',']]) {
    const page = await freshPage(pageUrl, locale);
    await (await page.$('#files')).uploadFile(list);
    await waitForRows(page, 1);
    const row = await page.$eval('#results .result', (li) => ({
      codes: li.querySelectorAll('.counts dd')[2].textContent,
      notes: [...li.querySelectorAll('.notes li')].map((n) => n.textContent),
      more: li.querySelector('.ignored p').textContent,
      line: li.querySelector('.ignored tr:nth-child(2) td').textContent,
    }));
    assert.deepEqual(row, {
      codes: `1${group}234`,
      notes: [`1${group}500 lines were ignored.`, 'Every cheat has a code line.',
              ...lineNotesShown(nativeConvert(fs.readFileSync(list), 'large'),
                                (line) => new Intl.NumberFormat(locale).format(Number(line)))],
      more: `and 1${group}000 more.`,
      line: `1${group}237`,
    }, locale);
  }
});

// The page with rows of each kind, for the checks of its look.
async function pageOfRows() {
  const page = await freshPage();
  const files = scratchFiles({
    'mistakes.txt': kMistakes,
    'latin.txt': '"Caf\xe9 Racer"\r\n"Infinite \xe9"\r\n80012345 0063\r\n.end\r\n',
    'empty.txt': '',
  });
  await (await page.$('#files')).uploadFile(...files, path.join(sourceDir, 'doc/page.png'),
                                            path.join(sourceDir, 'examples/example.txt'));
  await waitForRows(page, 5);
  return page;
}

const axeSource = fs.readFileSync(path.join(sourceDir, 'web/test/node_modules/axe-core/axe.min.js'), 'utf8');

test('axe-core finds nothing wrong, 1280 and 390 px wide, light and dark', async () => {
  const page = await pageOfRows();
  // And the rows of exports: one clean, one with what was left out.
  const [mistakes] = scratchFiles({'export mistakes.txt': kExportMistakes});
  await chooseFormat(page, 'retroarch');
  await page.click('#try-example');
  await waitForRows(page, 6);
  await chooseFormat(page, 'duckstation');
  await (await page.$('#files')).uploadFile(mistakes);
  await waitForRows(page, 7);
  await page.evaluate(axeSource);
  for (const width of [1280, 390]) {
    await page.setViewport({width, height: 800});
    for (const scheme of ['light', 'dark']) {
      await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: scheme}]);
      const violations = await page.evaluate(async () => (await window.axe.run(document)).violations.map(
          (v) => `${v.id}: ${v.nodes.length} (${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')})`));
      assert.deepEqual(violations, [], `${width} px, ${scheme}`);
      await page.screenshot({path: path.join(outDir, `page-${scheme}-${width}.png`), fullPage: true});
    }
  }
  await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: 'light'}]);
  await page.setViewport({width: 1000, height: 800});
});

test('the previews and the table of ignored lines scroll by keyboard', async () => {
  const page = await pageOfRows();
  await page.setViewport({width: 390, height: 800});
  const boxes = await page.$$eval('#results .preview pre, #results .ignored .table', (items) => items.map(
      (box) => [box.tabIndex, box.getAttribute('role'), box.getAttribute('aria-label'),
                box.scrollWidth > box.clientWidth]));
  // Each row's preview, and the ignored lines of mistakes.txt and
  // page.png.
  assert.equal(boxes.length, 7);
  for (const [tabIndex, role, label] of boxes) {
    assert.deepEqual([tabIndex, role], [0, 'group']);
    assert.match(label, /^(Start of .*\.cht|Lines of .* ignored)$/);
  }
  assert.ok(boxes.filter((box) => box[3]).length >= 5, 'at 390 px the previews scroll');
  const pre = await page.$('#results .result:last-child .preview pre');
  await pre.focus();
  assert.equal(await pre.evaluate((box) => box.scrollLeft), 0);
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  await page.waitForFunction((box) => box.scrollLeft > 0, {timeout: 5000}, pre);
  await page.setViewport({width: 1000, height: 800});
});

test('from a static host, too', async () => {
  const page = await freshPage(`http://127.0.0.1:${proxyPort}/index.html`);
  const input = fs.readFileSync(path.join(sourceDir, 'examples/example.txt'));
  const reply = await pageConvert(page, input);
  assert.ok(reply.output.equals(fs.readFileSync(path.join(sourceDir, 'examples/example.cht'))));
  assert.deepEqual(proxySeen, [`http://127.0.0.1:${proxyPort}/index.html`]);
  proxySeen.length = 0;
});

test('keyboard and labels', async () => {
  const page = await freshPage();
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'files');
  const uploaded = ['examples/example.txt', 'examples/example.cht'].map((name) => path.join(sourceDir, name));
  // A cheat file for PSEMU reads as ePSXe's, whose "#" lines name
  // cheats: read as a code list, it converts as on the command line.
  await chooseIn(page, 'read-as', 'codelist');
  await (await page.$('#files')).uploadFile(...uploaded);
  await waitForRows(page, 2);
  // Each file has its row, converted as on the command line.
  const rows = await rowsShown(page);
  assert.deepEqual(rows.map((r) => [r.name, r.outcome, r.download]), [
    ['example.txt', kCoreWords.done, 'example.cht'],
    ['example.cht', kCoreWords.done, 'example (2).cht'],
  ]);
  const hrefs = await page.$$eval('#results .result a.download', (links) => links.map((a) => a.href));
  for (const [i, file] of uploaded.entries()) {
    const native = nativeConvert(fs.readFileSync(file), `upload${i}`);
    assert.equal(native.status, 0);
    assert.ok((await blobBytes(page, hrefs[i])).equals(native.output), `the download of ${rows[i].name}`);
  }
  assert.ok((await blobBytes(page, hrefs[0])).equals(fs.readFileSync(path.join(sourceDir, 'examples/example.cht'))),
            'example.txt downloads as examples/example.cht');
  const focusable = [];
  for (let i = 0; i < 12; ++i) {
    await page.keyboard.press('Tab');
    focusable.push(await page.evaluate(() => {
      const e = document.activeElement;
      return e.id || e.getAttribute('download') || e.tagName.toLowerCase() + ':' + e.textContent;
    }));
  }
  for (const name of ['download-all', 'example.cht']) {
    assert.ok(focusable.includes(name), `${name} is reached with Tab: ${focusable}`);
  }
  const tree = await page.accessibility.snapshot({interestingOnly: true});
  const unnamed = [];
  (function walk(node) {
    if (['button', 'link', 'progressbar', 'textbox'].includes(node.role) && !node.name) unnamed.push(node.role);
    for (const child of node.children || []) walk(child);
  })(tree);
  assert.deepEqual(unnamed, [], 'every control has a name');
  assert.equal(await page.$eval('label[for=files]', (l) => l.textContent), 'Choose code lists or cheat files to convert');
  await chooseIn(page, 'read-as', '');
});

// ------------------------------------------------ RetroArch and DuckStation

const kFormats = ['retroarch', 'duckstation'];
const kFormatNames = {psemu: 'PSEMU', retroarch: 'RetroArch', duckstation: 'DuckStation'};

// The game files of examples/example.txt in each format, as checked by
// hand against the emulators' rules: {name: bytes}.
function exampleFixture(format) {
  const dir = path.join(sourceDir, 'web/test/fixtures', `example-${format}`);
  return Object.fromEntries(fs.readdirSync(dir).sort().map((name) => [name, fs.readFileSync(path.join(dir, name))]));
}

// |bytes|, a file the export made in |format|, with the mark of its first
// line (export/file_mark.h) taken out, after a check that it is there: the
// format's name and a checksum, which the core's own tests hold.
function unmarked(bytes, format) {
  const text = Buffer.from(bytes).toString('utf8');
  const mark = /^([#;][^\n]*) \[([a-z]+) [0-9a-f]{8}\]\n/.exec(text);
  assert.ok(mark, `no mark in ${JSON.stringify(text.slice(0, 80))}`);
  assert.equal(mark[2], format);
  return `${mark[1]}\n${text.slice(mark[0].length)}`;
}

// The command line's export of |listFile|, where the native build has
// merivane-export: {name: bytes}, or null.
function nativeExport(listFile, format) {
  const program = path.join(path.dirname(merivanePath), 'merivane-export');
  if (!fs.existsSync(program)) return null;
  const dir = fs.mkdtempSync(path.join(scratch, 'export-'));
  const run = spawnSync(program, [`--to=${format}`, '-o', dir, path.basename(listFile)],
                        {cwd: path.dirname(listFile)});
  assert.equal(run.status, 0, `merivane-export: ${run.stderr}`);
  return readExported(dir);
}

// The files merivane-export wrote into |dir|: {name: bytes}, each as it
// stands, its mark included, as the page writes it too.
function readExported(dir) {
  return Object.fromEntries(fs.readdirSync(dir).sort().map((name) => [name, fs.readFileSync(path.join(dir, name))]));
}

// The cheats merivane-export leaves out of the files of |listFile| for
// |format|, by its notes: {line: reason}.
function nativeLeftOut(listFile, format) {
  const dir = fs.mkdtempSync(path.join(scratch, 'left-out-'));
  const run = spawnSync(path.join(path.dirname(merivanePath), 'merivane-export'), [`--to=${format}`, '-o', dir, listFile],
                        {encoding: 'utf8'});
  const reasons = {};
  for (const line of run.stderr.split('\n')) {
    const match = /^merivane-export: .*:([0-9]+): cheat ".*" left out: (.*)$/.exec(line);
    if (match) reasons[match[1]] = match[2];
  }
  return reasons;
}

async function chooseFormat(page, format) {
  await page.click(`#format input[value="${format}"]`);
  assert.equal(await page.$eval('#format input:checked', (input) => input.value), format);
}

// What an export's row shows.
async function exportRowsShown(page) {
  return page.$$eval('#results .result', (items) => items.map((li) => ({
    name: li.querySelector('h2').textContent,
    format: li.dataset.format,
    formatShown: li.querySelector('.row-format').textContent,
    outcome: li.querySelector('.outcome').textContent,
    warning: li.classList.contains('warning'),
    notes: [...li.querySelectorAll('.notes li')].map((n) => [n.textContent, n.classList.contains('warns')]),
    files: [...li.querySelectorAll('.files li')].map((item) => ({
      text: item.textContent,
      download: item.querySelector('a.download').getAttribute('download'),
      href: item.querySelector('a.download').href,
    })),
    leftOut: [...li.querySelectorAll('.left-out tr')].slice(1).map((tr) =>
      [...tr.querySelectorAll('td')].map((td) => td.textContent)),
    ignored: [...li.querySelectorAll('.ignored:not(.left-out):not(.read-notes) tr')].slice(1).map((tr) =>
      [...tr.querySelectorAll('td')].map((td) => td.textContent)),
  })));
}

test('the choice of format: PSEMU first, a fieldset of radio buttons, kept across a reload', async () => {
  let page = await freshPage();
  const choice = () => page.$eval('#format', (fieldset) => ({
    legend: fieldset.querySelector('legend').textContent,
    options: [...fieldset.querySelectorAll('input')].map((input) => [
      input.type, input.name, input.value, input.checked, input.closest('label').textContent.trim()]),
    nearPicker: fieldset.closest('#drop-zone') !== null,
  }));
  const expected = (checked) => ({
    legend: 'Cheat files for',
    // PSEMU first, as the command line's own conversion, then every other
    // format of the core's table.
    options: [['radio', 'format', 'psemu', checked === 'psemu', 'PSEMU one file for each list'],
              ...exportFormats().filter(([name]) => name !== 'psemu').map(([name, title]) =>
                ['radio', 'format', name, checked === name, `${title} one file for each game`])],
    nearPicker: true,
  });
  assert.deepEqual(await choice(), expected('psemu'));
  await chooseFormat(page, 'retroarch');
  await page.reload();
  await page.waitForFunction(() => window.merivane !== undefined);
  assert.deepEqual(await choice(), expected('retroarch'));
  // The choice is the row's: the example becomes RetroArch's files.
  await page.click('#try-example');
  await waitForRows(page, 1);
  assert.equal(await page.$eval('#results .result', (li) => li.dataset.format), 'retroarch');
  // By keyboard, as radio buttons go: the arrow moves the choice.
  await page.focus('#format input[value="retroarch"]');
  await page.keyboard.press('ArrowRight');
  assert.deepEqual(await choice(), expected('duckstation'));
  await page.reload();
  await page.waitForFunction(() => window.merivane !== undefined);
  assert.deepEqual(await choice(), expected('duckstation'));
  await chooseFormat(page, 'psemu');
  await page.reload();
  await page.waitForFunction(() => window.merivane !== undefined);
  assert.deepEqual(await choice(), expected('psemu'));
  // A new visit starts from PSEMU.
  await chooseFormat(page, 'duckstation');
  page = await freshPage();
  assert.deepEqual(await choice(), expected('psemu'));
}, true);

test('RetroArch and DuckStation: the example\'s game files, each download as the core writes it', async () => {
  const page = await freshPage();
  const example = path.join(sourceDir, 'examples/example.txt');
  for (const format of kFormats) {
    const fixture = exampleFixture(format);
    assert.deepEqual(Object.keys(fixture),
                     ['Harbour Racer 2 (PAL).cht', 'Starfall Knights.cht', 'Tiny Tanks Deluxe.cht']);
    const native = nativeExport(example, format);
    if (native) assert.deepEqual(native, fixture, `merivane-export --to=${format}`);
  }
  await chooseFormat(page, kFormats[0]);
  await page.click('#try-example');
  for (const format of kFormats) {
    // The example's row, as it was chosen and then as the next choice of
    // format converts it again.
    await chooseFormat(page, format);
    await waitForRowsIn(page, 1, format);
    const rows = await exportRowsShown(page);
    assert.equal(rows.length, 1);
    const fixture = exampleFixture(format);
    const row = rows[0];
    assert.equal(row.name, 'example.txt');
    assert.equal(row.format, format);
    assert.equal(row.formatShown, `Cheat files for ${kFormatNames[format]}`);
    assert.equal(row.outcome, `3 cheat files for ${kFormatNames[format]}.`);
    assert.equal(row.warning, false);
    assert.deepEqual(row.notes, [['No line was ignored.', false], ['No cheat was left out.', false]]);
    assert.deepEqual(row.files.map((f) => [f.download, f.text]), [
      ['Harbour Racer 2 (PAL).cht', 'Download Harbour Racer 2 (PAL).cht \u2013 3 cheats'],
      ['Starfall Knights.cht', 'Download Starfall Knights.cht \u2013 4 cheats'],
      ['Tiny Tanks Deluxe.cht', 'Download Tiny Tanks Deluxe.cht \u2013 2 cheats'],
    ]);
    assert.deepEqual([row.leftOut, row.ignored], [[], []]);
    for (const file of row.files) {
      assert.ok(file.href.startsWith('blob:'), file.href);
      assert.ok((await blobBytes(page, file.href)).equals(fixture[file.download]), `${format}: ${file.download}`);
    }
    // The same for scripts.
    const reply = await page.evaluate(async (base64, format) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const result = await window.merivane.exportList(bytes, format, 'example.txt');
      return {...result, files: result.files.map((f) => [f.name, btoa(String.fromCharCode(...f.bytes)), f.cheats])};
    }, fs.readFileSync(example).toString('base64'), format);
    assert.deepEqual(reply.files.map(([name, base64, cheats]) => [name, Buffer.from(base64, 'base64'), cheats]),
                     Object.entries(fixture).map(([name, bytes], j) => [name, bytes, [3, 4, 2][j]]));
    assert.deepEqual([reply.status, reply.leftOut, reply.gamesLeftOut, reply.ignored], [0, [], [], []]);
  }
}, true);

// A list with what the formats cannot hold: a value to choose (line 5), a
// code line of 7 digits (7), a game whose one cheat has a bad value word
// (11, 13), and a line ignored (14).
const kExportMistakes = [
  '"Harbour Racer 2 (PAL)"', '"Infinite Credits"', '8009C4A8 0063', '"Pick a Track"', '800A1B3C 00??',
  '"Broken"', '800A1B3 0001', '"Fine"', '800B2214 FFFF', '.end',
  '"Only Broken"', '"Bad"', '80012345 00G1', 'd0012345 0001', '.end',
].join('\r\n') + '\r\n';

test('an export\'s notes: a bad code line, a value to choose, a game with no file, a line ignored', async () => {
  const page = await freshPage();
  const kReasonWords = await reasonWords(page);
  const [list] = scratchFiles({'mistakes for export.txt': kExportMistakes});
  // The row in each format, and its first file's download, taken before
  // the next choice converts the list again.
  const rows = [];
  const files = [];
  for (const format of kFormats) {
    await chooseFormat(page, format);
    if (format === kFormats[0]) await (await page.$('#files')).uploadFile(list);
    await waitForRowsIn(page, 1, format);
    rows.push(...await exportRowsShown(page));
    files.push(await blobBytes(page, rows[rows.length - 1].files[0].href));
  }
  // The reasons for the cheats left out, as merivane-export gives them.
  const leftOutBy = Object.fromEntries(kFormats.map((format) => [format, nativeLeftOut(list, format)]));
  const badCode = leftOutBy.retroarch[7];
  assert.equal(leftOutBy.duckstation[7], badCode);
  const noFile = 'the game makes no file: none of its cheats could be kept';
  const ignored = [['14', 'd0012345 0001', kReasonWords.lowerCaseCode]];
  const made = 'made by merivane from mistakes for export.txt';
  assert.deepEqual(rows.map(({href, formatShown, ...row}) => ({...row, files: row.files.map((f) => f.text)})), [
    {name: 'mistakes for export.txt', format: 'retroarch', outcome: '1 cheat file for RetroArch.', warning: true,
     notes: [['1 line was ignored.', true], ['3 cheats were left out.', true],
             ['1 game makes no file: none of its cheats could be kept.', true]],
     files: ['Download Harbour Racer 2 (PAL).cht \u2013 2 cheats'],
     // RetroArch's cores read no "?".
     leftOut: [['5', 'Pick a Track', leftOutBy.retroarch[5]],
               ['7', 'Broken', badCode], ['11', 'Only Broken', noFile], ['13', 'Bad', badCode]],
     ignored},
    {name: 'mistakes for export.txt', format: 'duckstation', outcome: '1 cheat file for DuckStation.', warning: true,
     notes: [['1 line was ignored.', true], ['2 cheats were left out.', true],
             ['1 game makes no file: none of its cheats could be kept.', true]],
     files: ['Download Harbour Racer 2 (PAL).cht \u2013 3 cheats'],
     leftOut: [['7', 'Broken', badCode], ['11', 'Only Broken', noFile], ['13', 'Bad', badCode]],
     ignored},
  ]);
  assert.equal(unmarked(files[0], 'retroarch'), [
    `# ${made}`, 'cheats = 2', '',
    'cheat0_desc = "Infinite Credits"', 'cheat0_code = "8009C4A8 0063"', 'cheat0_enable = false', '',
    'cheat1_desc = "Fine"', 'cheat1_code = "800B2214 FFFF"', 'cheat1_enable = false', ''].join('\n'));
  // DuckStation keeps the value to choose, with the range of its two
  // digits, for its cheat window.
  assert.equal(unmarked(files[1], 'duckstation'), [
    `# ${made}`, '',
    '[Infinite Credits]', 'Type = Gameshark', 'Activation = EndFrame', '8009C4A8 0063', '',
    '[Pick a Track]', 'Type = Gameshark', 'Activation = EndFrame', 'OptionRange = 0:255', '800A1B3C 00??', '',
    '[Fine]', 'Type = Gameshark', 'Activation = EndFrame', '800B2214 FFFF', ''].join('\n'));
  // The overview says why each row needs a look, and for which format.
  await (await page.$('#files')).uploadFile(list);
  await waitForRowsIn(page, 2, 'duckstation');
  assert.equal(await page.$eval('#overview p', (p) => p.textContent),
               '2 lists, for DuckStation: none converted cleanly, 2 need a look:');
  assert.deepEqual(await page.$$eval('#overview li', (items) => items.map((li) => li.textContent)), [
    'mistakes for export.txt \u2013 1 line was ignored.', 'mistakes for export.txt \u2013 1 line was ignored.']);
  // A list with nothing in it makes no file, and says so.
  const [empty, picture, ended, behind, ignoredOnly] = scratchFiles({
    'empty.txt': '', 'picture.png': fs.readFileSync(path.join(sourceDir, 'doc/page.png')),
    'ended.txt': '"T"\r\n"A"\r\n80012345 0063\r\n.end\r\n\x1a',
    'behind.txt': '"T"\r\n"A"\r\n80012345 0063\r\n\x1a"U"\r\n"B"\r\n80000000 0001\r\n',
    'ignored only.txt': '  80012345 0063\r\n',
  });
  await page.click('#clear');
  await (await page.$('#files')).uploadFile(empty, picture, ended, behind, ignoredOnly);
  await waitForRows(page, 5);
  // The empty file and the picture are in no format: the core's note says
  // so, before what the command line notes of the input.
  const [noFormat] = (await glueExport(page, empty, 'duckstation')).readNotes.map(({text}) => text);
  assert.deepEqual((await exportRowsShown(page)).map((r) => [r.outcome, r.notes.filter((n) => n[1]).map((n) => n[0]),
                                                             r.files.map((f) => f.download)]), [
    ['No cheat file for DuckStation.', [noFormat, kCoreWords.empty], []],
    ['No cheat file for DuckStation.',
     [noFormat, kCoreWords.looksBinary], []],
    // A Ctrl-Z after the lines is how DOS ends a text file.
    ['1 cheat file for DuckStation.', [], ['T.cht']],
    // A second game "T" on the page: the core's copy number.
    ['1 cheat file for DuckStation.',
     [kCoreWords.endsEarlyAt26],
     ['T (2).cht']],
    ['No cheat file for DuckStation.',
     ['1 line was ignored.', kCoreWords.nothingConverted], []],
  ]);
}, true);

test('"Download all": one zip of every file, each as its single download, named after what it holds', async () => {
  const page = await freshPage();
  const example = path.join(sourceDir, 'examples/example.txt');
  const [accents] = scratchFiles({'accents.txt': Buffer.from('"Pok\u00e9mon Caf\u00e9"\r\n"A"\r\n80012345 0063\r\n.end\r\n')});
  await (await page.$('#files')).uploadFile(example);
  await waitForRows(page, 1);
  // One file is its own download: no zip.
  assert.equal(await page.$eval('#download-all', (b) => b.hidden), true);
  await (await page.$('#files')).uploadFile(accents);
  await waitForRows(page, 2);
  // The zip and each row's link give the same bytes.
  const zipOfLinks = async (zipName) => {
    const links = await page.$$eval('#results a.download', (items) => items.map((a) => [a.getAttribute('download'), a.href]));
    const zip = await downloadAllZip(page, zipName);
    assert.deepEqual(Object.keys(zip), links.map(([name]) => name));
    for (const [name, href] of links) assert.ok(zip[name].equals(await blobBytes(page, href)), `${name} in the zip`);
    return zip;
  };
  if (!inFirefox) {
    const zip = await zipOfLinks('PSEMU cheat files.zip');
    assert.deepEqual(Object.keys(zip), ['example.cht', 'accents.cht']);
    assert.ok(zip['example.cht'].equals(fs.readFileSync(path.join(sourceDir, 'examples/example.cht'))));
  }
  // Another format: the same lists, its files, side by side in the zip
  // under the names the core gives them.
  for (const format of kFormats) {
    await chooseFormat(page, format);
    await waitForRowsIn(page, 2, format);
    const names = [...Object.keys(exampleFixture(format)), 'Pok\u00e9mon Caf\u00e9.cht'];
    assert.deepEqual(await page.$$eval('#results a.download', (items) => items.map((a) => a.getAttribute('download'))),
                     names);
    if (inFirefox) continue;
    const zip = await zipOfLinks(`${kFormatNames[format]} cheat files.zip`);
    for (const [name, bytes] of Object.entries(exampleFixture(format))) {
      assert.ok(zip[name].equals(bytes), `${format}: ${name}`);
    }
  }
  // A second game of one title, in another list, gets the core's copy
  // number.
  await (await page.$('#files')).uploadFile(example);
  await waitForRowsIn(page, 3, 'duckstation');
  assert.deepEqual(await page.$$eval('#results .result:nth-child(3) a.download', (items) => items.map(
                       (a) => a.getAttribute('download'))),
                   ['Harbour Racer 2 (PAL) (2).cht', 'Starfall Knights (2).cht', 'Tiny Tanks Deluxe (2).cht']);
  if (inFirefox) return;
  // "Clear" lets the names go with the rows; the files of one list are
  // named after it.
  await page.click('#clear');
  await chooseFormat(page, 'retroarch');
  await (await page.$('#files')).uploadFile(example);
  await waitForRows(page, 1);
  assert.deepEqual(Object.keys(await zipOfLinks('example (RetroArch).zip')), Object.keys(exampleFixture('retroarch')));
}, true);

test('a list of many games: links to the first 500 files, and every file in the zip', async () => {
  const page = await freshPage();
  const games = 503;
  const lines = [];
  for (let g = 1; g <= games; ++g) lines.push(`"Game ${g}"`, '"Infinite Lives"', `800${String(g).padStart(5, '0')} 0063`, '.end');
  const [list] = scratchFiles({'many games.txt': lines.join('\r\n') + '\r\n'});
  await chooseFormat(page, 'retroarch');
  await (await page.$('#files')).uploadFile(list);
  await waitForRows(page, 1);
  const row = await page.$eval('#results .result', (li) => ({
    outcome: li.querySelector('.outcome').textContent,
    links: [...li.querySelectorAll('.files a.download')].map((a) => [a.getAttribute('download'), a.href]),
    more: li.querySelector('.more-files').textContent,
  }));
  assert.equal(row.outcome, `${games} cheat files for RetroArch.`);
  assert.equal(row.links.length, 500);
  assert.equal(row.more, 'and 3 more, in the zip of "Download all".');
  const file = (g) => ['# made by merivane from many games.txt', 'cheats = 1', '',
                        'cheat0_desc = "Infinite Lives"',
                        `cheat0_code = "800${String(g).padStart(5, '0')} 0063"`,
                        'cheat0_enable = false', ''].join('\n');
  for (const g of [1, 2, 500]) {
    const [name, href] = row.links[g - 1];
    assert.equal(name, `Game ${g}.cht`);
    assert.equal(unmarked(await blobBytes(page, href), 'retroarch'), file(g), name);
  }
  const zip = await downloadAllZip(page, 'many games (RetroArch).zip');
  assert.deepEqual(Object.keys(zip), Array.from({length: games}, (_, i) => `Game ${i + 1}.cht`));
  for (const [g, path] of Object.keys(zip).entries()) assert.equal(unmarked(zip[path], 'retroarch'), file(g + 1), path);
});

// ------------------------------------------- other emulators' files as input

// Our own cheat files of other emulators, in fixtures/inputs: DuckStation's
// (told by its "Key = value" lines) and its database's, RetroArch's, one that could be
// DuckStation's or PCSX-R's, and a file of prose, in no format.
const kInputs = path.join(sourceDir, 'web/test/fixtures/inputs');
const kDuckStationInput = path.join(kInputs, 'Harbour Racer 2 (PAL).cht');
// A file of DuckStation's database, whose header names the game.
const kDatabaseInput = path.join(kInputs, 'SLUS-99901.cht');
const kRetroArchInput = path.join(kInputs, 'Starfall Knights.cht');
const kAmbiguousInput = path.join(kInputs, 'Tiny Tanks Deluxe.cht');
const kNoFormatInput = path.join(kInputs, 'notes.txt');

// Drops |files| on the page's box, as a file manager does.
async function dropFiles(page, files) {
  const contents = files.map((file) => [path.basename(file), fs.readFileSync(file).toString('base64')]);
  await page.$eval('#drop-zone', (zone, contents) => {
    const transfer = new DataTransfer();
    for (const [name, base64] of contents) {
      transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
    }
    zone.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
  }, contents);
}

// Whether the native merivane-export reads other emulators' files
// (--from, --core): until it does, the page's exports of them are held
// against the files of fixtures/from-NAME, as the page wrote them once and
// as they were then read against each format's rules.
const exporterReadsFiles = (() => {
  const program = path.join(path.dirname(merivanePath), 'merivane-export');
  return spawnSync(program, ['--help'], {encoding: 'utf8'}).stdout.includes('--from=');
})();

// What an export of |file| to |format| writes, read as |readAs| and for the
// core |core| ('' for either: as the content tells, for any core):
// merivane-export's files where it reads such files, else the fixture's.
// {name: bytes}.  With --write-fixtures, the fixture is |shown|, the
// page's.
function expectedExport(file, format, readAs, core, shown) {
  if (exporterReadsFiles) {
    const options = [...(readAs ? [`--from=${readAs}`] : []), ...(core ? [`--core=${core}`] : [])];
    const dir = fs.mkdtempSync(path.join(scratch, 'export-'));
    const run = spawnSync(path.join(path.dirname(merivanePath), 'merivane-export'),
                          [`--to=${format}`, ...options, '-o', dir, path.basename(file)], {cwd: path.dirname(file)});
    assert.equal(run.status, 0, `merivane-export: ${run.stderr}`);
    return readExported(dir);
  }
  const stem = path.basename(file, path.extname(file));
  const dir = path.join(sourceDir, 'web/test/fixtures', `from-${stem}${readAs ? '.' + readAs : ''}${core ? '.' + core : ''}`,
                        format);
  if (writeFixtures) {
    fs.rmSync(dir, {recursive: true, force: true});
    fs.mkdirSync(dir, {recursive: true});
    for (const [name, bytes] of Object.entries(shown)) fs.writeFileSync(path.join(dir, name), bytes);
  }
  if (!fs.existsSync(dir)) return {};
  return Object.fromEntries(fs.readdirSync(dir).sort().map((name) => [name, fs.readFileSync(path.join(dir, name))]));
}

// What the core says of |file| exported to |format|, through the glue, as
// scripts have it: {files: {name: bytes}, readNotes}.
async function glueExport(page, file, format, readAs = '', core = '') {
  const reply = await page.evaluate(async (base64, format, name, readAs, core) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const result = await window.merivane.exportList(bytes, format, name, readAs, core);
    return {...result, files: result.files.map((f) => [f.name, btoa(String.fromCharCode(...f.bytes))])};
  }, fs.readFileSync(file).toString('base64'), format, path.basename(file), readAs, core);
  return {files: Object.fromEntries(reply.files.map(([name, base64]) => [name, Buffer.from(base64, 'base64')])),
          readNotes: reply.readNotes};
}

// The downloads of the page's first row, and what an export of |file| is
// expected to write (expectedExport): [shown, expected].
async function heldAgainstExpected(page, file, format, readAs, core) {
  const shown = await rowDownloads(page);
  return [shown, expectedExport(file, format, readAs, core, shown)];
}

// The downloads of the page's first row: {name: bytes}.
async function rowDownloads(page) {
  const [row] = await exportRowsShown(page);
  const files = {};
  for (const file of row.files) files[file.download] = await blobBytes(page, file.href);
  return files;
}

// The table of notes on reading the first row's file: [[line, note]].
async function readNotesShown(page) {
  return page.$$eval('#results .result:first-child .read-notes tr', (rows) =>
    rows.slice(1).map((tr) => [...tr.querySelectorAll('td')].map((td) => td.textContent)));
}

async function chooseIn(page, fieldset, value) {
  await page.click(`#${fieldset} input[value="${value}"]`);
  assert.equal(await page.$eval(`#${fieldset} input:checked`, (input) => input.value), value);
}

// The export formats whose files are made for each game.
const gameFormats = () => exportFormats().map(([name]) => name).filter((name) => name !== 'psemu');

test('a DuckStation file and a RetroArch file dropped, each exported to every format as merivane-export writes it',
     async () => {
  const page = await freshPage();
  // Each game's file is named after the game's title: the database's
  // header gives it, the others' file names.
  const titles = new Map([[kDuckStationInput, 'Harbour Racer 2 (PAL)'], [kDatabaseInput, 'Tiny Tanks Deluxe (USA)'],
                          [kRetroArchInput, 'Starfall Knights']]);
  for (const [input, title] of titles) {
    await page.$eval('#clear', (button) => button.click());
    await chooseFormat(page, gameFormats()[0]);
    await dropFiles(page, [input]);
    for (const format of gameFormats()) {
      await chooseFormat(page, format);
      await waitForRowsIn(page, 1, format);
      const shown = await rowDownloads(page);
      const expected = expectedExport(input, format, '', '', shown);
      assert.equal(Object.keys(expected).length, 1, `${input} to ${format}`);
      // RetroArch's files are named after the title, the others' may be
      // after the game's serial.
      if (format === 'retroarch') assert.deepEqual(Object.keys(expected), [`${title}.cht`]);
      assert.deepEqual(shown, expected, `${path.basename(input)} to ${format}`);
      // Told for sure from its content: no note on its format; the notes
      // on its lines, where there are any, as the core gives them.
      const {readNotes} = await glueExport(page, input, format);
      assert.deepEqual(readNotes.filter(({kind}) => kind === 'format'), [], `${input} to ${format}`);
      assert.deepEqual(await readNotesShown(page), readNotes.map(({line, text}) => [String(line), text]));
    }
    // For PSEMU, another emulator's file goes through the export too.
    await chooseFormat(page, 'psemu');
    await waitForRowsIn(page, 1, 'psemu');
    assert.deepEqual(await rowDownloads(page), (await glueExport(page, input, 'psemu')).files);
    if (exporterReadsFiles) assert.deepEqual(...await heldAgainstExpected(page, input, 'psemu', '', ''));
  }
}, true);

test('"Read each file as": told from the content by default, or each input format of the core', async () => {
  const page = await freshPage();
  const readAs = await page.evaluate(() => window.merivane.readAs);
  assert.deepEqual(readAs.map(({name}) => name), ['codelist', 'retroarch', 'duckstation', 'pcsxr', 'epsxe']);
  const options = () => page.$$eval('#read-as input', (inputs) => inputs.map((input) => [
    input.value, input.checked, input.closest('label').firstChild.nextSibling.textContent.trim()]));
  assert.deepEqual((await options()).map(([value, checked, label]) => [value, checked, value ? label : '']),
                   [['', true, ''], ...readAs.map(({name, shown}) => [name, false, shown])]);
  await chooseFormat(page, 'duckstation');
  await dropFiles(page, [kAmbiguousInput]);
  await waitForRowsIn(page, 1, 'duckstation');
  // Read as DuckStation's, with the core's note that it could be PCSX-R's.
  const {readNotes} = await glueExport(page, kAmbiguousInput, 'duckstation');
  assert.deepEqual(readNotes.map(({kind}) => kind), ['format']);
  let [row] = await exportRowsShown(page);
  assert.deepEqual(row.notes[0], [readNotes[0].text, true]);
  assert.equal(row.warning, true);
  assert.deepEqual(...await heldAgainstExpected(page, kAmbiguousInput, 'duckstation', '', ''));
  // Read as PCSX-R's, as chosen: converted again, with no such note.
  await chooseIn(page, 'read-as', 'pcsxr');
  await waitForRowsIn(page, 1, 'duckstation');
  [row] = await exportRowsShown(page);
  assert.deepEqual(row.notes.filter(([, warns]) => warns), []);
  assert.deepEqual((await glueExport(page, kAmbiguousInput, 'duckstation', 'pcsxr')).readNotes, []);
  assert.deepEqual(await readNotesShown(page), []);
  assert.deepEqual(...await heldAgainstExpected(page, kAmbiguousInput, 'duckstation', 'pcsxr', ''));
  // A RetroArch file read as DuckStation's: none of its lines are, and
  // the core notes each on its line.
  await page.click('#clear');
  await chooseIn(page, 'read-as', 'duckstation');
  await dropFiles(page, [kRetroArchInput]);
  await waitForRowsIn(page, 1, 'duckstation');
  const asDuckStation = await glueExport(page, kRetroArchInput, 'duckstation', 'duckstation');
  assert.ok(asDuckStation.readNotes.length > 0);
  assert.deepEqual(await readNotesShown(page), asDuckStation.readNotes.map(({line, text}) => [String(line), text]));
  // Kept for the visit, as the format is.
  await page.reload();
  await page.waitForFunction(() => window.merivane !== undefined);
  assert.equal(await page.$eval('#read-as input:checked', (input) => input.value), 'duckstation');
  await chooseIn(page, 'read-as', '');
}, true);

test('the core choice, for RetroArch and PCSX-R: any core, or one of the core\'s engines alone', async () => {
  const page = await freshPage();
  const formats = await page.evaluate(() => window.merivane.formats);
  const coresShown = () => page.$eval('#core', (fieldset) => ({
    hidden: fieldset.hidden,
    options: [...fieldset.querySelectorAll('input')].map((input) => [input.value, input.checked]),
  }));
  for (const format of formats) {
    await chooseFormat(page, format.name);
    const shown = await coresShown();
    assert.equal(shown.hidden, format.cores.length === 0, format.name);
    if (!shown.hidden) {
      assert.deepEqual(shown.options, [['', true], ...format.cores.map(({name}) => [name, false])]);
    }
  }
  const retroArch = formats.find(({name}) => name === 'retroarch');
  assert.deepEqual(retroArch.cores.map(({shown}) => shown), ['Beetle PSX', 'PCSX-ReARMed', 'SwanStation']);
  const beetle = retroArch.cores[0].name;
  await chooseFormat(page, 'retroarch');
  await dropFiles(page, [kDuckStationInput]);
  await waitForRowsIn(page, 1, 'retroarch');
  assert.deepEqual(Object.keys(await rowDownloads(page)), [path.basename(kDuckStationInput)]);
  assert.deepEqual(...await heldAgainstExpected(page, kDuckStationInput, 'retroarch', '', ''));
  // For Beetle PSX alone: a cheat of a code type it does not run is left
  // out, with the core's note; choosing converts the row again.
  for (const core of retroArch.cores.map(({name}) => name)) {
    await chooseIn(page, 'core', core);
    await waitForRowsIn(page, 1, 'retroarch');
    const glue = await glueExport(page, kDuckStationInput, 'retroarch', '', core);
    assert.deepEqual(await rowDownloads(page), glue.files, core);
    assert.deepEqual(...await heldAgainstExpected(page, kDuckStationInput, 'retroarch', '', core), core);
    assert.deepEqual(await readNotesShown(page), glue.readNotes.map(({line, text}) => [String(line), text]), core);
    // Beetle PSX does not run the scratchpad's code type.
    assert.equal(glue.readNotes.length, core === beetle ? 1 : 0, core);
    // A cheat left out for the core makes the row one to look at.
    assert.equal((await exportRowsShown(page))[0].warning, glue.readNotes.length > 0, core);
  }
  await chooseIn(page, 'core', '');
}, true);

test('a file in no format: the core\'s note, and nothing to download; for PSEMU, the command line\'s conversion',
     async () => {
  const page = await freshPage();
  await chooseFormat(page, 'duckstation');
  await dropFiles(page, [kNoFormatInput]);
  await waitForRowsIn(page, 1, 'duckstation');
  const glue = await glueExport(page, kNoFormatInput, 'duckstation');
  assert.deepEqual(glue.files, {});
  assert.deepEqual(glue.readNotes.map(({kind, line}) => [kind, line]), [['format', 0]]);
  const [row] = await exportRowsShown(page);
  assert.deepEqual([row.warning, row.notes[0], row.files], [true, [glue.readNotes[0].text, true], []]);
  assert.equal(await page.$$eval('#results a.download', (links) => links.length), 0);
  assert.equal(await page.$eval('#download-all', (button) => button.hidden), true);
  // merivane itself takes any file for a code list.
  await chooseFormat(page, 'psemu');
  await waitForRowsIn(page, 1, 'psemu');
  const native = nativeConvert(fs.readFileSync(kNoFormatInput), 'notes');
  const [converted] = await rowsShown(page);
  assert.equal(converted.outcome, native.message);
  assert.ok((await blobBytes(page, converted.href)).equals(native.output));
}, true);

// A list whose cheats lose a line meant as a code (a condition in lower
// case, a code indented) and hold a value to choose.
const kNewNotes = [
  '"Harbour Racer 2 (PAL)"', '"Always First"', 'd00A1B3C 0001', '800A1B3C 0001', '"Pick a Track"',
  '800A1B40 00??', '"Two Codes"', '800A1B44 0001', '  800A1B46 0002', '.end',
].join('\r\n') + '\r\n';

test('the command line\'s notes on a cheat written without a line, and on a value to choose, in its words',
     async () => {
  const page = await freshPage();
  const [list] = scratchFiles({'new notes.txt': kNewNotes});
  await dropFiles(page, [list]);
  await waitForRowsIn(page, 1, 'psemu');
  const native = nativeConvert(kNewNotes, 'new notes');
  // The native notes on the lines whose cheat loses them, or whose value
  // is to choose: those the table of ignored lines does not tell whole.
  const [row] = await rowsShown(page);
  const shown = row.notes.filter((note) => note.startsWith('line '));
  assert.deepEqual(shown, native.lineNotes.filter(([, words]) => !/^line ignored: [^;]*$/.test(words))
                              .map(([line, words]) => `line ${line}: ${words}`));
  assert.equal(shown.length, 3);
  assert.ok((await blobBytes(page, row.href)).equals(native.output));
  // For scripts, by kind.
  const reply = await pageConvert(page, kNewNotes);
  assert.deepEqual(reply.lineNotes.map(({kind, line}) => [kind, line]),
                   [['cheatLosesLine', 3], ['valueToChoose', 6], ['cheatLosesLine', 9]]);
  assert.deepEqual(await page.$$eval('#results .notes li[data-line]', (items) =>
    items.map((li) => [li.dataset.kind, li.dataset.line])),
                   [['cheatLosesLine', '3'], ['valueToChoose', '6'], ['cheatLosesLine', '9']]);
}, true);

test('no request leaves the page', async () => {
  const own = new Set([pageUrl, `http://127.0.0.1:${proxyPort}/index.html`]);
  const others = pageRequests.filter((url) => !own.has(url) && !url.startsWith('blob:'));
  assert.deepEqual(others, []);
  assert.deepEqual(proxySeen, []);
  assert.deepEqual(pageErrors, []);
});

// ------------------------------------------------------------------- run

let failed = 0;
async function run(label, list) {
  for (const {name, body} of list) {
    const start = Date.now();
    try {
      await body();
      console.log(`ok    ${label}${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
    } catch (error) {
      ++failed;
      console.log(`FAIL  ${label}${name}\n${error.stack}`);
    }
  }
}
if (!tests.length) {
  console.log(`no test matches ${only}`);
  process.exit(1);
}
await run('', tests);
if (context) await context.close();
await browser.close();

let runs = tests.length;
if (firefoxPath) {
  const firefoxProfile = fs.mkdtempSync(path.join(os.tmpdir(), 'merivane-firefox-'));
  const firefox = await puppeteer.launch({
    browser: 'firefox',
    executablePath: firefoxPath,
    headless: true,
    userDataDir: firefoxProfile,
    // Nothing of Firefox's own goes out either.
    extraPrefsFirefox: {'network.proxy.type': 1, 'network.proxy.http': '127.0.0.1',
                        'network.proxy.http_port': proxyPort, 'network.proxy.ssl': '127.0.0.1',
                        'network.proxy.ssl_port': proxyPort, 'network.proxy.allow_hijacking_localhost': true},
  });
  inFirefox = true;
  freshPage = async (url = pageUrl) => {
    for (const old of await firefox.pages()) await old.close();
    return openWatched(await firefox.newPage(), url);
  };
  const firefoxTests = tests.filter((t) => t.alsoFirefox);
  firefoxTests.push({
    name: 'no request leaves the page, no error on it',
    body: async () => {
      assert.deepEqual(proxySeen, []);
      assert.deepEqual(pageErrors, []);
    },
  });
  await run('firefox: ', firefoxTests);
  runs += firefoxTests.length;
  await firefox.close();
  fs.rmSync(firefoxProfile, {recursive: true, force: true});
}
proxy.close();
fs.rmSync(scratch, {recursive: true, force: true});
fs.rmSync(userDataDir, {recursive: true, force: true});
if (memoryFigures) console.log('memory of the 50 MB list: ' + memoryFigures);
console.log(failed ? `${failed} of ${runs} failed` : `all ${runs} passed`);
process.exit(failed ? 1 : 0);
