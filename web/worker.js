// The page's worker: converts one input at a time with the core compiled
// to WebAssembly (createMerivane, in front of this script).  It reads the
// input in chunks from its Blob, so that a list of any size passes through
// the few megabytes of the core's memory, and gathers the cheat file into
// a Blob of parts.
//
// In:  {id, input: Blob, inName, outName}
// Out: {id, type: 'progress', done, total} while it reads, then
//      {id, type: 'done', status, message, output: Blob, preview,
//       ignored: [{line, text, reason}], counts, input}
// where each text is the bytes of the ignored line's first piece (the page
// decodes them for the eye), each reason is why the line was ignored, in
// the core's words, and counts and input are as the core's glue gives
// them (page_glue.cc).
'use strict';

const kReadChunk = 4 << 20;  // bytes read from the input at a time
const kOutputPart = 1 << 20;  // bytes of output gathered into each part
const kFoldParts = 16;  // parts gathered into the output's Blob at a time
const kPreviewBytes = 16384;  // the start of the output, for the preview

const fileReader = new FileReaderSync();
const textDecoder = new TextDecoder('utf-8');
let job = null;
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

// Emscripten's factory gives a promise of the module, or, in older
// versions, the module with a promise in its field ready.
const made = createMerivane();
const ready = Promise.resolve(made.ready || made).then((core) => {
  core.merivaneIo = {
    read: (buffer, capacity) => readInput(core.HEAPU8, buffer, capacity),
    write: (data, length) => writeOutput(core.HEAPU8, data, length),
    ignored: (line, text, length, reason, reasonLength) =>
      reportIgnored(core.HEAPU8, line, text, length, reason, reasonLength),
    finished: (summary) => {
      job.summary = summary;
    },
  };
  return core;
});

function convert(core, request) {
  job = {
    id: request.id,
    input: request.input,
    readTo: 0,
    chunk: new Uint8Array(0),
    chunkAt: 0,
    output: new Blob([]),
    parts: [],
    part,
    partLength: 0,
    preview: new Uint8Array(kPreviewBytes),
    previewLength: 0,
    ignored: [],
    summary: null,
  };
  const status = core.ccall(
      'merivane_convert', 'number', ['string', 'string'],
      [request.inName, request.outName]);
  const result = {
    id: job.id,
    type: 'done',
    status,
    message: core.UTF8ToString(core._merivane_message()),
    output: new Blob([job.output, ...job.parts, job.part.subarray(0, job.partLength)]),
    preview: job.preview.slice(0, job.previewLength),
    ignored: job.ignored,
    counts: job.summary.counts,
    input: job.summary.input,
  };
  job = null;
  return result;
}

self.onmessage = (event) => {
  ready.then((core) => self.postMessage(convert(core, event.data)));
};
