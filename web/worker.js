// The page's worker: converts one input at a time with the core compiled
// to WebAssembly (createMerivane, before this script).  It reads the
// input in chunks from its Blob, so that a list of any size passes through
// the few megabytes of the core's memory, and gathers the cheat file into
// a Blob of parts.  It exports a list to another emulator's cheat files,
// one for each game, and makes zips of files with fflate (before this
// script too).  Names of files are the core's: with names 'page', a
// request takes those of the page's downloads, none the same as another's
// until a request 'forget' lets them all go.
//
// In:  {id, type: 'formats'}
// Out: {id, type: 'done', formats: [{name, title, fileFor, cores}],
//       readAs: [{name, shown}]}, the formats the page offers, as the
//      core's glue names them: fileFor 'list' for the conversion, 'game'
//      for an export's, cores the engines [{name, shown}] that a format's
//      files may be made for alone (none for most); and the input formats
//      an input may be read as.
//
// In:  {id, type: 'forget'}
// Out: {id, type: 'done'}
//
// In:  {id, input: Blob, inName, outName, names, readAs}, a conversion to
//      PSEMU, into |outName|, or with names 'page', the name the core gives
//      it, of the input read as the input format named |readAs|, or as its
//      content tells with ''.  A code list, or a file of no other format,
//      is converted as the command line converts it; another emulator's
//      file is exported to PSEMU's as below, and its reply has exported
//      true.
// Out: {id, type: 'progress', done, total} while it reads, then
//      {id, type: 'done', status, message, outName, listStem, output: Blob,
//       preview, ignored: [{line, text, reason}], listNotes: [{kind, text}],
//       lineNotes: [{kind, line, text}], readNotes, counts, input}
// where each text of |ignored| is the bytes of the ignored line's first
// piece (the page decodes them for the eye), each reason is why the line
// was ignored, in the core's words, listNotes are the command line's notes
// on the whole list, by kind and in its words, listStem is the list's name
// without its extension, and counts and input are as the core's glue gives
// them (page_glue.cc); lineNotes are the command line's notes on lines
// that the ignored lines do not tell whole, readNotes [{kind, line, text}]
// the notes on telling the input's format (kind 'format').
//
// In:  {id, type: 'export', input: Blob, listName, format, names, readAs,
//       core}, format the name of a format whose files are made for each
//      game, readAs as above, core the name of the engine the files are
//      for alone, or ''
// Out: progress as above, then {id, type: 'done', status, message,
//       listStem, output: Blob, files: [{name, start, size, cheats}],
//       leftOut: [{line, name, reason}], gamesLeftOut: [{line, title}],
//       ignored, listNotes, readNotes, input}, readNotes the notes on
//      reading the input: on its format (kind 'format'), and on its lines
//      (kind 'line')
// where the game files lie one after the other in |output|, each |size|
// bytes from |start|, so that a list of thousands of games makes one Blob,
// not thousands; the names, reasons and titles are the core's, and ignored,
// listNotes and input are as above.
//
// In:  {id, type: 'zip', files: [{name, output: Blob, start, size}]}
// Out: {id, type: 'done', zip: Blob}, a zip of the files, each the |size|
//      bytes from |start| of its |output|, under their names, which may
//      hold folders ("list/game.cht").
'use strict';

const kReadChunk = 4 << 20;  // bytes read from the input at a time
const kOutputPart = 1 << 20;  // bytes of output gathered into each part
const kFoldParts = 16;  // parts gathered into the output's Blob at a time
const kPreviewBytes = 16384;  // the start of the output, for the preview

const fileReader = new FileReaderSync();
const textDecoder = new TextDecoder('utf-8');
let job = null;
let formats = [];
let readAs = [];
const part = new Uint8Array(kOutputPart);

// Lets the memory of a chunk go at once.  Left to the garbage collector,
// which does not run while a conversion does, the chunks of a whole list
// would pile up; handed to a port that nobody listens on, each is freed as
// it goes.
const dropPort = (() => {
  const channel = new MessageChannel();
  channel.port2.close();
  return channel.port1;
})();
function release(bytes) {
  if (bytes.byteLength > 0) dropPort.postMessage(null, [bytes.buffer]);
}

function readInput(heap, buffer, capacity) {
  if (job.chunkAt === job.chunk.length) {
    release(job.chunk);
    if (job.readTo >= job.input.size) return 0;
    try {
      const slice = job.input.slice(job.readTo, job.readTo + kReadChunk);
      job.chunk = new Uint8Array(fileReader.readAsArrayBuffer(slice));
    } catch (error) {
      return -1;
    }
    // A file that shrank since it was chosen cannot be read as it was.
    if (job.chunk.length === 0) return -1;
    job.chunkAt = 0;
    job.readTo += job.chunk.length;
    self.postMessage(
        {id: job.id, type: 'progress', done: job.readTo, total: job.input.size});
  }
  const n = Math.min(capacity, job.chunk.length - job.chunkAt);
  heap.set(job.chunk.subarray(job.chunkAt, job.chunkAt + n), buffer);
  job.chunkAt += n;
  return n;
}

function writeOutput(heap, data, length) {
  job.outputLength += length;
  let bytes = heap.subarray(data, data + length);
  if (job.previewLength < kPreviewBytes) {
    const n = Math.min(bytes.length, kPreviewBytes - job.previewLength);
    job.preview.set(bytes.subarray(0, n), job.previewLength);
    job.previewLength += n;
  }
  while (bytes.length > 0) {
    const n = Math.min(bytes.length, kOutputPart - job.partLength);
    job.part.set(bytes.subarray(0, n), job.partLength);
    job.partLength += n;
    bytes = bytes.subarray(n);
    if (job.partLength === kOutputPart) {
      // A Blob copies its parts, so the one part is used again.
      job.parts.push(new Blob([job.part]));
      job.partLength = 0;
      if (job.parts.length === kFoldParts) {
        job.output = new Blob([job.output, ...job.parts]);
        job.parts = [];
      }
    }
  }
  return 0;
}

// |reason| is why the line was ignored, in the core's words, in UTF-8.
function reportIgnored(heap, line, text, length, reason, reasonLength) {
  job.ignored.push({
    line,
    text: heap.slice(text, text + length),
    reason: textDecoder.decode(heap.subarray(reason, reason + reasonLength)),
  });
}

function utf8At(heap, text, length) {
  return textDecoder.decode(heap.subarray(text, text + length));
}

// A game's cheat file, whole, under its name, after the files before it.
function takeGameFile(heap, name, nameLength, bytes, length) {
  job.files.push({name: utf8At(heap, name, nameLength), start: job.outputLength, size: length});
  return writeOutput(heap, bytes, length);
}

// Emscripten's factory gives a promise of the module, or, in older
// versions, the module with a promise in its field ready.
const made = createMerivane();
const ready = Promise.resolve(made.ready || made).then((core) => {
  core.merivaneIo = {
    read: (buffer, capacity) => readInput(core.HEAPU8, buffer, capacity),
    write: (data, length) => writeOutput(core.HEAPU8, data, length),
    ignored: (line, text, length, reason, reasonLength) =>
      reportIgnored(core.HEAPU8, line, text, length, reason, reasonLength),
    listNote: (kind, kindLength, text, length) => {
      job.listNotes.push({kind: utf8At(core.HEAPU8, kind, kindLength), text: utf8At(core.HEAPU8, text, length)});
    },
    names: (output, outputLength, stem, stemLength) => {
      job.outName = utf8At(core.HEAPU8, output, outputLength);
      job.listStem = utf8At(core.HEAPU8, stem, stemLength);
    },
    format: (name, nameLength, title, titleLength, fileFor, fileForLength) => {
      formats.push({name: utf8At(core.HEAPU8, name, nameLength), title: utf8At(core.HEAPU8, title, titleLength),
                    fileFor: utf8At(core.HEAPU8, fileFor, fileForLength), cores: []});
    },
    choice: (kind, kindLength, name, nameLength, shown, shownLength) => {
      const entry = {name: utf8At(core.HEAPU8, name, nameLength), shown: utf8At(core.HEAPU8, shown, shownLength)};
      const [choice, format] = utf8At(core.HEAPU8, kind, kindLength).split(':');
      if (choice === 'readAs') readAs.push(entry);
      else formats.find((f) => f.name === format).cores.push(entry);
    },
    lineNote: (kind, kindLength, line, text, length) => {
      job.lineNotes.push({kind: utf8At(core.HEAPU8, kind, kindLength), line, text: utf8At(core.HEAPU8, text, length)});
    },
    readNote: (kind, kindLength, line, text, length) => {
      job.readNotes.push({kind: utf8At(core.HEAPU8, kind, kindLength), line, text: utf8At(core.HEAPU8, text, length)});
    },
    finished: (summary) => {
      job.summary = summary;
    },
    file: (name, nameLength, bytes, length) =>
      takeGameFile(core.HEAPU8, name, nameLength, bytes, length),
    leftOut: (line, name, nameLength, reason, reasonLength) => {
      job.leftOut.push({line, name: utf8At(core.HEAPU8, name, nameLength),
                        reason: utf8At(core.HEAPU8, reason, reasonLength)});
    },
    written: (cheats) => {
      job.files[job.files.length - 1].cheats = cheats;
    },
    gameLeftOut: (line, title, titleLength) => {
      job.gamesLeftOut.push({line, title: utf8At(core.HEAPU8, title, titleLength)});
    },
    exported: (input) => {
      job.summary = {input};
    },
  };
  return core;
});

// |readNotes| are those the input's detection gave, before the job.
function startJob(request, readNotes = []) {
  job = {
    id: request.id,
    input: request.input,
    readTo: 0,
    chunk: new Uint8Array(0),
    chunkAt: 0,
    output: new Blob([]),
    outputLength: 0,
    parts: [],
    part,
    partLength: 0,
    preview: new Uint8Array(kPreviewBytes),
    previewLength: 0,
    ignored: [],
    listNotes: [],
    lineNotes: [],
    readNotes,
    outName: '',
    listStem: '',
    summary: null,
    files: [],
    leftOut: [],
    gamesLeftOut: [],
  };
}

// What every job's reply holds, once the core has run it with |status|:
// the message, the output gathered, the lines ignored and the notes on the
// whole list; the job is over.
function endJob(core, status) {
  const reply = {
    id: job.id,
    type: 'done',
    status,
    message: core.UTF8ToString(core._merivane_message()),
    output: new Blob([job.output, ...job.parts, job.part.subarray(0, job.partLength)]),
    listStem: job.listStem,
    ignored: job.ignored,
    listNotes: job.listNotes,
    readNotes: job.readNotes,
    // No summary for a job the core turned down (a format it has no name
    // for).
    input: job.summary ? job.summary.input : null,
  };
  const ended = job;
  job = null;
  return [reply, ended];
}

// A conversion to PSEMU: of a code list, or a file of no format, the
// command line's; of another emulator's file, an export.
function convert(core, request) {
  let readNotes = [];
  let from = request.readAs;
  if (from === '') {
    startJob(request);
    from = core.ccall('merivane_detect', 'string', [], []);
    readNotes = job.readNotes;
  }
  if (from !== '' && from !== 'codelist') {
    const exported = exportList(core, {...request, listName: request.inName, format: 'psemu', readAs: from, core: ''},
                                readNotes);
    return {...exported, exported: true};
  }
  startJob(request, readNotes);
  const status = core.ccall(
      'merivane_convert', 'number', ['string', 'string', 'string'],
      [request.inName, request.outName, request.names]);
  const [reply, ended] = endJob(core, status);
  return {
    ...reply,
    outName: ended.outName,
    preview: ended.preview.slice(0, ended.previewLength),
    lineNotes: ended.lineNotes,
    counts: ended.summary.counts,
  };
}

function exportList(core, request, readNotes = []) {
  startJob(request, readNotes);
  const status = core.ccall(
      'merivane_export', 'number', ['string', 'string', 'string', 'string', 'string'],
      [request.listName, request.format, request.names, request.readAs, request.core]);
  const [reply, ended] = endJob(core, status);
  return {...reply, files: ended.files, leftOut: ended.leftOut, gamesLeftOut: ended.gamesLeftOut};
}

// The files deflated, as zip tools do by default.
function zip(request) {
  const entries = {};
  // Each Blob is read once, however many files lie in it.
  const read = new Map();
  for (const {name, output, start, size} of request.files) {
    if (!read.has(output)) read.set(output, new Uint8Array(fileReader.readAsArrayBuffer(output)));
    entries[name] = read.get(output).subarray(start, start + size);
  }
  return {id: request.id, type: 'done', zip: new Blob([fflate.zipSync(entries)], {type: 'application/zip'})};
}

self.onmessage = (event) => {
  const request = event.data;
  if (request.type === 'zip') {
    self.postMessage(zip(request));
    return;
  }
  ready.then((core) => self.postMessage(answer(core, request)));
};

function answer(core, request) {
  switch (request.type) {
    case 'formats':
      formats = [];
      readAs = [];
      core._merivane_formats();
      return {id: request.id, type: 'done', formats, readAs};
    case 'forget':
      core._merivane_forget_names();
      return {id: request.id, type: 'done'};
    case 'export':
      return exportList(core, request);
    default:
      return convert(core, request);
  }
}
