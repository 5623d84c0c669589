// The page: hands each chosen file to the worker, which converts it with
// merivane's own core, and shows a row per file with the outcome, the
// counts, a download link, the start of the output and the ignored lines.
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
    // bytes: Uint8Array -> Promise<{status, message, output, ignored, counts}>
    async convert(bytes) {
      const reply = await convertBlob(new Blob([bytes]), 'input', 'output');
      return {
        status: reply.status,
        message: reply.message,
        output: new Uint8Array(await reply.output.arrayBuffer()),
        ignored: reply.ignored,
        counts: reply.counts,
      };
    },
  };

  // list.txt -> list.cht; a name without an extension gains one.
  function outputName(name) {
    const dot = name.lastIndexOf('.');
    return (dot > 0 ? name.slice(0, dot) : name) + '.cht';
  }

  function element(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  function previewText(bytes) {
    const text = new TextDecoder('utf-8').decode(bytes);
    const lines = text.split('\r\n');
    // The file's last line end begins no line.
    if (lines[lines.length - 1] === '') lines.pop();
    return lines.slice(0, kPreviewLines).join('\n');
  }

  const results = document.getElementById('results');
  const downloadAllRow = document.getElementById('download-all-row');
  const links = [];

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
    if (ignored.length === 0) {
      row.append(element('p', 'ignored none', 'No line was ignored.'));
      return;
    }
    const section = element('details', 'ignored');
    section.open = true;
    section.append(element('summary', null,
        ignored.length === 1 ? '1 line was ignored' : ignored.length + ' lines were ignored'));
    const table = element('table');
    const head = element('tr');
    head.append(element('th', null, 'line'), element('th', null, 'text'));
    table.append(head);
    for (const {line, text} of ignored.slice(0, kIgnoredShown)) {
      const tr = element('tr');
      tr.append(element('td', 'number', String(line)), element('td', 'text', text));
      table.append(tr);
    }
    section.append(table);
    if (ignored.length > kIgnoredShown) {
      section.append(element('p', null, 'and ' + (ignored.length - kIgnoredShown) + ' more.'));
    }
    row.append(section);
  }

  async function convertFile(file) {
    const outName = outputName(file.name);
    const row = element('li', 'result');
    row.append(element('h2', 'name', file.name));
    const outcome = element('p', 'outcome', 'converting\u2026');
    row.append(outcome);
    results.append(row);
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
      outcome.textContent = 'the converter stopped: ' + error.message;
      row.classList.add('failed');
      if (progress) progress.remove();
      return;
    }
    if (progress) progress.remove();
    outcome.textContent = reply.message;
    row.dataset.status = String(reply.status);
    if (reply.status !== 0) {
      row.classList.add('failed');
      return;
    }
    showCounts(row, reply.counts);
    const link = element('a', 'download', 'Download ' + outName);
    link.href = URL.createObjectURL(reply.output);
    link.download = outName;
    row.append(link);
    links.push(link);
    downloadAllRow.hidden = links.length < 2;
    const preview = element('details', 'preview');
    preview.open = true;
    preview.append(element('summary', null, 'Start of ' + outName),
                   element('pre', null, previewText(reply.preview)));
    row.append(preview);
    showIgnored(row, reply.ignored);
  }

  // One after the other, in the order given; the worker takes them so too.
  let queue = Promise.resolve();
  function convertFiles(files) {
    for (const file of files) queue = queue.then(() => convertFile(file));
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

  // Each link in turn; the browser may ask once whether the page may save
  // several files.
  document.getElementById('download-all').addEventListener('click', async () => {
    for (const link of links) {
      link.click();
      await new Promise((resolve) => setTimeout(resolve, 250));
    }
  });
})();
