// The page: hands each chosen file to the worker, which converts it with
// merivane's own core, and shows a row per file with the outcome and what
// needs the user's eye, the counts, a download link, the start of the
// output and the ignored lines with the reason for each.
// Also window.merivane.convert(bytes), the same conversion for scripts.
'use strict';
(() => {
  const kProgressFrom = 2 << 20;  // files this large show a progress bar
  const kPreviewLines = 12;
  const kIgnoredShown = 500;

  const workerSource = document.getElementById('merivane-worker').textContent;
  const workerUrl = URL.createObjectURL(new Blob([workerSource], {type: 'text/javascript'}));
  const worker = new Worker(workerUrl);
  const pending = new Map();
  let nextId = 1;

  worker.onmessage = (event) => {
    const reply = event.data;
    const request = pending.get(reply.id);
    if (!request) return;
    if (reply.type === 'progress') {
      if (request.onProgress) request.onProgress(reply.done, reply.total);
      return;
    }
    pending.delete(reply.id);
    request.resolve(reply);
  };
  worker.onerror = (event) => {
    for (const request of pending.values()) request.reject(new Error(event.message));
    pending.clear();
  };

  // Converts the bytes of |input| (a Blob or File); the names are the ones
  // the messages give.
  function convertBlob(input, inName, outName, onProgress) {
    return new Promise((resolve, reject) => {
      const id = nextId++;
      pending.set(id, {resolve, reject, onProgress});
      worker.postMessage({id, input, inName, outName});
    });
  }

  window.merivane = {
    // bytes: Uint8Array -> Promise<{status, message, output, ignored, counts,
    // input}>
    async convert(bytes) {
      const reply = await convertBlob(new Blob([bytes]), 'input', 'output');
      return {
        status: reply.status,
        message: reply.message,
        output: new Uint8Array(await reply.output.arrayBuffer()),
        ignored: reply.ignored,
        counts: reply.counts,
        input: reply.input,
      };
    },
  };

  // list.txt -> list.cht; a name without an extension gains one.
  function outputName(name) {
    const dot = name.lastIndexOf('.');
    return (dot > 0 ? name.slice(0, dot) : name) + '.cht';
  }

  // The download names the rows hold: a second list.cht becomes
  // "list (2).cht", as browsers name a second download.
  const namesTaken = new Set();
  function takeName(name) {
    const base = name.slice(0, -'.cht'.length);
    let unique = name;
    for (let n = 2; namesTaken.has(unique); ++n) unique = `${base} (${n}).cht`;
    namesTaken.add(unique);
    return unique;
  }

  function element(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  function counted(n, one, many) {
    return n === 1 ? one : `${n} ${many}`;
  }

  // The start of the cheat file, and what of it is left out: the lines
  // past the first few, and the rest of a line the preview's bytes cut.
  function preview(bytes, outputSize, fileLines) {
    const lines = new TextDecoder('utf-8').decode(bytes).split('\r\n');
    // The file's last line end begins no line; bytes that stop short of
    // the file's end stop inside a line, or just behind one.
    const cutInLine = bytes.length < outputSize && lines[lines.length - 1] !== '';
    if (lines[lines.length - 1] === '') lines.pop();
    const shown = lines.slice(0, kPreviewLines);
    const partShown = cutInLine && shown.length === lines.length;
    const notShown = fileLines - shown.length;
    const left = [];
    if (partShown) left.push(`the rest of line ${shown.length}`);
    if (notShown > 0) left.push(counted(notShown, '1 more line', 'more lines'));
    return {text: shown.join('\n'), more: left.length ? '\u2026 ' + left.join(' and ') : null};
  }

  // Why the input does not look like a code list, or null: bytes no text
  // holds, or a Ctrl-Z that ended it before any line was converted.
  function notTextWarning(reply) {
    const {nulBytes, controlBytes, ctrlZAt} = reply.input;
    const {games, cheats, codes, comments} = reply.counts;
    const signs = [];
    if (nulBytes > 0) signs.push(counted(nulBytes, '1 NUL byte', 'NUL bytes'));
    if (controlBytes > 0) signs.push(counted(controlBytes, '1 control byte', 'control bytes'));
    if (ctrlZAt > 0 && games + cheats + codes + comments === 0) {
      signs.push(`a Ctrl-Z at byte ${ctrlZAt}, before any line`);
    }
    return signs.length ? 'this does not look like a text file: ' + signs.join(', ') : null;
  }

  const results = document.getElementById('results');
  const actions = document.getElementById('actions');
  const downloadAll = document.getElementById('download-all');
  let links = [];
  // Rows of an earlier generation were cleared; their conversions are not
  // shown.
  let generation = 0;

  function showActions() {
    actions.hidden = results.children.length === 0;
    downloadAll.hidden = links.length < 2;
  }

  function showSummary(row, reply) {
    const ignored = reply.ignored.length;
    const {cheats, cheatsWithoutCode} = reply.counts;
    const notes = element('ul', 'notes');
    const note = (text, warns) => {
      const item = element('li', warns ? 'warns' : null, text);
      notes.append(item);
    };
    note(ignored === 0 ? 'No line was ignored.'
                       : counted(ignored, '1 line was ignored.', 'lines were ignored.'), ignored > 0);
    if (cheats > 0 || cheatsWithoutCode > 0) {
      note(cheatsWithoutCode === 0 ? 'Every cheat has a code line.'
                                   : counted(cheatsWithoutCode, '1 cheat has no code line.',
                                             'cheats have no code line.'),
           cheatsWithoutCode > 0);
    }
    const notText = notTextWarning(reply);
    if (notText) note(notText, true);
    row.append(notes);
    return ignored > 0 || cheatsWithoutCode > 0 || notText !== null;
  }

  function showCounts(row, counts) {
    const list = element('dl', 'counts');
    for (const [label, value] of [['games', counts.games], ['cheats', counts.cheats],
                                  ['code lines', counts.codes],
                                  ['comment lines', counts.comments]]) {
      const item = element('div');
      item.append(element('dt', null, label), element('dd', null, String(value)));
      list.append(item);
    }
    row.append(list);
  }

  function showIgnored(row, ignored) {
    if (ignored.length === 0) return;
    const section = element('details', 'ignored');
    section.open = true;
    section.append(element('summary', null, counted(ignored.length, 'The line ignored, and why',
                                                    'lines ignored, and why')));
    const table = element('table');
    const head = element('tr');
    head.append(element('th', null, 'line'), element('th', null, 'text'), element('th', null, 'why'));
    table.append(head);
    for (const {line, text, reason} of ignored.slice(0, kIgnoredShown)) {
      const tr = element('tr');
      tr.append(element('td', 'number', String(line)), element('td', 'text', text),
                element('td', 'reason', reason));
      table.append(tr);
    }
    const scroller = element('div', 'table');
    scroller.append(table);
    section.append(scroller);
    if (ignored.length > kIgnoredShown) {
      section.append(element('p', null, 'and ' + (ignored.length - kIgnoredShown) + ' more.'));
    }
    row.append(section);
  }

  async function convertFile(file, queuedIn) {
    if (queuedIn !== generation) return;
    const outName = takeName(outputName(file.name));
    const row = element('li', 'result');
    row.append(element('h2', 'name', file.name));
    const outcome = element('p', 'outcome', 'converting\u2026');
    row.append(outcome);
    results.append(row);
    showActions();
    let progress = null;
    if (file.size >= kProgressFrom) {
      progress = element('progress');
      progress.max = file.size;
      progress.value = 0;
      progress.setAttribute('aria-label', 'converting ' + file.name);
      row.append(progress);
    }
    let reply;
    try {
      reply = await convertBlob(file, file.name, outName, (done) => {
        if (progress) progress.value = done;
      });
    } catch (error) {
      if (queuedIn !== generation) return;
      outcome.textContent = 'the converter stopped: ' + error.message;
      row.classList.add('failed');
      if (progress) progress.remove();
      return;
    }
    if (queuedIn !== generation) return;
    if (progress) progress.remove();
    outcome.textContent = reply.message;
    row.dataset.status = String(reply.status);
    if (reply.status !== 0) {
      row.classList.add('failed');
      namesTaken.delete(outName);
      return;
    }
    if (showSummary(row, reply)) row.classList.add('warning');
    showCounts(row, reply.counts);
    const link = element('a', 'download', 'Download ' + outName);
    link.href = URL.createObjectURL(reply.output);
    link.download = outName;
    row.append(link);
    links.push(link);
    showActions();
    const start = preview(reply.preview, reply.output.size, reply.counts.lines);
    const details = element('details', 'preview');
    details.open = true;
    details.append(element('summary', null, 'Start of ' + outName), element('pre', null, start.text));
    if (start.more) details.append(element('p', 'more', start.more));
    row.append(details);
    showIgnored(row, reply.ignored);
  }

  // One after the other, in the order given; the worker takes them so too.
  let queue = Promise.resolve();
  function convertFiles(files) {
    const queuedIn = generation;
    for (const file of files) queue = queue.then(() => convertFile(file, queuedIn));
  }

  const input = document.getElementById('files');
  input.addEventListener('change', () => {
    convertFiles(Array.from(input.files));
    input.value = '';
  });

  const zone = document.getElementById('drop-zone');
  // A file dropped beside the zone would make the browser leave the page.
  for (const type of ['dragover', 'drop']) {
    window.addEventListener(type, (event) => event.preventDefault());
  }
  zone.addEventListener('dragover', (event) => {
    event.dataTransfer.dropEffect = 'copy';
    zone.classList.add('over');
  });
  zone.addEventListener('dragleave', () => zone.classList.remove('over'));
  zone.addEventListener('drop', (event) => {
    zone.classList.remove('over');
    convertFiles(Array.from(event.dataTransfer.files));
  });

  // Each link in turn, under its own name; the browser may ask once
  // whether the page may save several files.
  downloadAll.addEventListener('click', async () => {
    for (const link of links.slice()) {
      link.click();
      await new Promise((resolve) => setTimeout(resolve, 250));
    }
  });

  // Empties the list of rows, and lets their files and names go; lists
  // still waiting to convert are dropped with them.
  document.getElementById('clear').addEventListener('click', () => {
    ++generation;
    for (const link of links) URL.revokeObjectURL(link.href);
    links = [];
    namesTaken.clear();
    results.replaceChildren();
    showActions();
    input.focus();
  });
})();
