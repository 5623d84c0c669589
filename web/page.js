// The page: hands each chosen file to the worker, which converts it with
// merivane's own core, and shows a row per file with the outcome and what
// needs the user's eye, the counts, a download link, the start of the
// output and the ignored lines with the reason for each; over several
// lists, how many converted cleanly and which need a look.  The help's
// "Try the example" converts the example list the page carries.  The
// formats to choose from are the core's: with one whose files are made
// for each game chosen (RetroArch's, DuckStation's...), each list's row
// shows instead the game files it made and what was left out of them, and
// why.  A new choice converts the lists shown again.  "Download all" gives
// one zip of every file, named after what it holds.  File names and their
// copy numbers are the core's too (export/file_names.h).  What a row shows
// of a reply is page_rows.js's.
// An input is a code list or another emulator's cheat file, read as its
// content tells or as the "Read as" choice says; for a format whose files
// more than one core reads, the core choice makes them for one alone.
// Either choice, like the format's, converts the lists shown again.
// Also window.merivane.convert(bytes, readAs) and
// window.merivane.exportList(bytes, format, listName, readAs, core), the
// same conversion and export for scripts, window.merivane.formats, the
// formats: [{name, title, fileFor, cores}], and window.merivane.readAs,
// the input formats: [{name, shown}].
'use strict';
(() => {
  const kProgressFrom = 2 << 20;  // files this large show a progress bar
  const kNamesTold = 5;  // the names of the chosen lists the status gives
  const {number, element, counted, ignoredLines, showNotes, showCounts, showPreview, showIgnored, filesOf,
         showExported} = merivaneRows;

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

  // Sends |message| to the worker, and gives a promise of its reply.
  function ask(message, onProgress) {
    return new Promise((resolve, reject) => {
      const id = nextId++;
      pending.set(id, {resolve, reject, onProgress});
      worker.postMessage({id, ...message});
    });
  }

  // Converts the bytes of |input| (a Blob or File), the list |inName|, into
  // the cheat file |outName|, or, with |names| 'page', the name of the
  // page's next download of the list.
  // |readAs| is the name of the input format to read it as, or '' to
  // tell it from its content.
  function convertBlob(input, inName, outName, names, readAs, onProgress) {
    return ask({input, inName, outName, names, readAs}, onProgress);
  }

  // Exports the list |input|, named |listName|, to |format| (a format's
  // name), its files named as the page's downloads with |names| 'page',
  // read as |readAs| says, for the core named |core| alone, or for any
  // with ''.
  function exportBlob(input, listName, format, names, readAs, core, onProgress) {
    return ask({type: 'export', input, listName, format, names, readAs, core}, onProgress);
  }

  // For scripts, once the formats are known.  A list's notes on the whole
  // list are [{kind, text}], kind as the glue names it (page_glue.cc).
  const forScripts = {
    // bytes: Uint8Array, readAs: an input format's name, or '' ->
    // Promise<{status, message, output, ignored, listNotes, lineNotes,
    // readNotes, counts, input}>
    async convert(bytes, readAs = '') {
      const reply = await convertBlob(new Blob([bytes]), 'input', 'output', 'own', readAs);
      return {
        status: reply.status,
        message: reply.message,
        output: new Uint8Array(await reply.output.arrayBuffer()),
        ignored: ignoredLines(reply),
        listNotes: reply.listNotes,
        lineNotes: reply.lineNotes,
        readNotes: reply.readNotes,
        counts: reply.counts,
        input: reply.input,
      };
    },
    // bytes: Uint8Array, format: the name of a format whose files are made
    // for each game, listName: the list's name, readAs and core as above
    // -> Promise<{status, message, files: [{name, bytes, cheats}], leftOut,
    // gamesLeftOut, ignored, listNotes, readNotes, input}>
    async exportList(bytes, format, listName = 'codes.txt', readAs = '', core = '') {
      const reply = await exportBlob(new Blob([bytes]), listName, format, 'own', readAs, core);
      const output = new Uint8Array(await reply.output.arrayBuffer());
      const files = reply.files.map(({name, start, size, cheats}) => ({
        name, bytes: output.slice(start, start + size), cheats,
      }));
      return {
        status: reply.status,
        message: reply.message,
        files,
        leftOut: reply.leftOut,
        gamesLeftOut: reply.gamesLeftOut,
        ignored: ignoredLines(reply),
        listNotes: reply.listNotes,
        readNotes: reply.readNotes,
        input: reply.input,
      };
    },
  };

  const results = document.getElementById('results');
  const actions = document.getElementById('actions');
  const downloadAll = document.getElementById('download-all');
  const overview = document.getElementById('overview');
  const overviewText = document.getElementById('overview-text');
  const overviewRows = document.getElementById('overview-rows');
  // Every file the rows give, in order: {link, name, output, start, size,
  // row, stem}, where |name| is its download's name, which the core made
  // unlike any other row's, and its name in the zip, and the file the
  // |size| bytes from |start| of the Blob |output|; |link| is its download,
  // or null for a game file past those a row links to; |row| is the id of
  // the row, and |stem| the name of its list without its extension.
  let links = [];
  // The rows whose conversion is over, in order: {row, name, clean,
  // why}, where |why| is what a row that is not clean needs a look for.
  let finished = [];
  let nextRow = 1;
  // Rows of an earlier generation were cleared; their conversions are not
  // shown.
  let generation = 0;

  function showActions() {
    actions.hidden = results.children.length === 0;
    downloadAll.hidden = links.length < 2;
  }

  // Over more than one list: how many converted cleanly, and a link to
  // each row that needs a look.
  function showOverview() {
    overview.hidden = finished.length < 2;
    if (overview.hidden) return;
    const lists = number(finished.length);
    const looks = finished.filter((done) => !done.clean);
    const clean = finished.length - looks.length;
    const title = merivaneChoices.format().title;
    const cleanly = clean === 0 ? 'none' : number(clean);
    const need = looks.length === 1 ? 'needs' : 'need';
    overviewText.textContent =
        looks.length === 0
            ? `All ${lists} lists converted cleanly, for ${title}.`
            : `${lists} lists, for ${title}: ${cleanly} converted cleanly, ${number(looks.length)} ${need} a look:`;
    overviewRows.replaceChildren(...looks.map(({row, name, why}) => {
      const item = element('li');
      const link = element('a', null, name);
      link.href = '#' + row.id;
      item.append(link, ' \u2013 ' + why);
      return item;
    }));
  }

  function rowDone(row, name, why) {
    finished.push({row, name, clean: why === null, why});
    showOverview();
  }

  // A link of |row|'s, of the list |stem|, that downloads |output| under
  // the name |outName|.
  function downloadLink(row, stem, output, outName) {
    const link = element('a', 'download', 'Download ' + outName);
    link.href = URL.createObjectURL(output);
    link.download = outName;
    links.push({link, name: outName, output, start: 0, size: output.size, row: row.id, stem});
    return link;
  }

  // The cheat file's link, under the name |outName|.
  function showDownload(row, stem, output, outName) {
    row.append(downloadLink(row, stem, output, outName));
  }

  // The game files of an export's |row|, as showExported takes them: each
  // in the zip, read from the one Blob of the list's files.
  function gameFiles(row, reply) {
    const stem = reply.listStem;
    const keep = ({name, start, size}) => {
      links.push({link: null, name, output: reply.output, start, size, row: row.id, stem});
    };
    const link = ({name, start, size}) => {
      const download = downloadLink(row, stem, reply.output.slice(start, start + size), name);
      Object.assign(links[links.length - 1], {output: reply.output, start, size});
      return download;
    };
    return {keep, link};
  }

  // A row for |file|, its name, the format it is converted to, and the
  // conversion's outcome to come.  Its id is the overview's link to it.
  function startRow(file, format) {
    const row = element('li', 'result');
    row.id = 'row-' + nextRow++;
    row.tabIndex = -1;
    row.dataset.format = format.name;
    row.append(element('h2', 'name', file.name), element('p', 'row-format', filesOf(format)));
    results.append(row);
    return row;
  }

  // What a conversion that ran shows: the notes, the counts, the download,
  // the start of the cheat file and the ignored lines.  Gives what the row
  // needs a look for, or null.
  function showConverted(row, reply, name, outName) {
    const why = showNotes(row, reply);
    if (why !== null) row.classList.add('warning');
    showCounts(row, reply.counts);
    showDownload(row, reply.listStem, reply.output, outName);
    showPreview(row, reply, outName);
    showIgnored(row, ignoredLines(reply), name);
    return why;
  }



  // Gives |file| its row, for cheat files in |format|, and runs
  // |work|(onProgress), the conversion or the export, whose reply it gives:
  // {row, outcome, reply}, the outcome's line saying what came of it.  A
  // row whose conversion failed is marked and done here, with the command
  // line's message, and gives null, as does one cleared meanwhile.
  async function runRow(file, queuedIn, format, work) {
    const row = startRow(file, format);
    const outcome = element('p', 'outcome', 'converting\u2026');
    row.append(outcome);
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
      reply = await work((done) => {
        if (progress) progress.value = done;
      });
    } catch (error) {
      if (queuedIn !== generation) return null;
      outcome.textContent = 'the converter stopped: ' + error.message;
      row.classList.add('failed');
      if (progress) progress.remove();
      rowDone(row, file.name, outcome.textContent);
      return null;
    }
    if (queuedIn !== generation) return null;
    if (progress) progress.remove();
    outcome.textContent = reply.message;
    row.dataset.status = String(reply.status);
    if (reply.status !== 0) {
      row.classList.add('failed');
      rowDone(row, file.name, reply.message);
      return null;
    }
    return {row, outcome, reply};
  }

  // Another emulator's file becomes PSEMU's through an export.
  async function convertFile(file, queuedIn, format) {
    const readAs = merivaneChoices.readAs();
    const ran = await runRow(file, queuedIn, format,
                             (onProgress) => convertBlob(file, file.name, '', 'page', readAs, onProgress));
    if (ran === null) return;
    if (ran.reply.exported) {
      exportShown(ran, file, format);
      return;
    }
    const why = showConverted(ran.row, ran.reply, file.name, ran.reply.outName);
    showActions();
    rowDone(ran.row, file.name, why);
  }

  // An export's row says how many files it made in place of the command
  // line's message.
  async function exportFile(file, queuedIn, format) {
    const [readAs, core] = [merivaneChoices.readAs(), merivaneChoices.core()];
    const ran = await runRow(file, queuedIn, format,
                             (onProgress) => exportBlob(file, file.name, format.name, 'page', readAs, core, onProgress));
    if (ran === null) return;
    exportShown(ran, file, format);
  }

  function exportShown(ran, file, format) {
    const {row, outcome, reply} = ran;
    const made = reply.files.length;
    outcome.textContent = made === 0 ? `No cheat file for ${format.title}.`
                                     : `${counted(made, '1 cheat file', 'cheat files')} for ${format.title}.`;
    const why = showExported(row, reply, file.name, format, gameFiles(row, reply));
    showActions();
    rowDone(row, file.name, why);
  }

  // What was chosen, where the picker is: the native picker's own text
  // does not know of lists dropped, or of the example.  It tells of every
  // list shown, however many times lists were chosen.
  const chosen = document.getElementById('chosen');
  const nothingChosen = chosen.textContent;
  // The lists shown, in order, and how they came: 'chosen', 'dropped'.
  let chosenFiles = [];
  let chosenHow = new Set();
  function tellChosen() {
    const names = chosenFiles.slice(0, kNamesTold).map((file) => file.name);
    if (chosenFiles.length > kNamesTold) names.push(`and ${number(chosenFiles.length - kNamesTold)} more`);
    const lists = counted(chosenFiles.length, '1 list', 'lists');
    chosen.textContent = `${lists} ${[...chosenHow].join(' or ')}: ${names.join(', ')}`;
  }

  // One after the other, in the order given; the worker takes them so too.
  // Each in the format chosen, once the formats are known; a list whose
  // rows were cleared meanwhile is not converted.
  let queue = ask({type: 'formats'}).then((reply) => {
    // A new choice is for the lists shown too: they are converted again.
    merivaneChoices.start(reply.formats, reply.readAs, () => {
      clearRows();
      queueFiles(chosenFiles);
    });
    window.merivane = {...forScripts, formats: reply.formats, readAs: reply.readAs};
  });
  function queueFiles(files) {
    const queuedIn = generation;
    for (const file of files) {
      queue = queue.then(() => {
        if (queuedIn !== generation) return null;
        const format = merivaneChoices.format();
        return format.fileFor === 'list' ? convertFile(file, queuedIn, format)
                                         : exportFile(file, queuedIn, format);
      });
    }
  }
  function convertFiles(files, how) {
    if (files.length === 0) return;
    chosenFiles = [...chosenFiles, ...files];
    chosenHow.add(how);
    tellChosen();
    queueFiles(files);
  }

  const input = document.getElementById('files');
  input.addEventListener('change', () => {
    convertFiles(Array.from(input.files), 'chosen');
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
    convertFiles(Array.from(event.dataTransfer.files), 'dropped');
  });

  // The example list the page carries, as hex, converted as a list chosen.
  const example = document.getElementById('merivane-example');
  document.getElementById('try-example').addEventListener('click', () => {
    const hexText = example.textContent.trim();
    const bytes = new Uint8Array(hexText.length / 2);
    for (let i = 0; i < bytes.length; ++i) bytes[i] = parseInt(hexText.substr(2 * i, 2), 16);
    convertFiles([new File([bytes], example.dataset.name)], 'chosen');
  });

  // The zip's name: the list's and the format's for the files of one list,
  // "example (RetroArch).zip", else the format's, "RetroArch cheat
  // files.zip".
  function zipName() {
    const title = merivaneChoices.format().title;
    const rows = new Set(links.map(({row}) => row));
    return rows.size === 1 ? `${links[0].stem} (${title}).zip` : `${title} cheat files.zip`;
  }

  // One zip of every file, each under its name, made in the worker.
  let zipUrl = null;
  downloadAll.addEventListener('click', async () => {
    const files = links.map(({name, output, start, size}) => ({name, output, start, size}));
    const name = zipName();
    const label = downloadAll.textContent;
    downloadAll.disabled = true;
    downloadAll.textContent = 'Making the zip\u2026';
    try {
      const reply = await ask({type: 'zip', files});
      if (zipUrl) URL.revokeObjectURL(zipUrl);
      zipUrl = URL.createObjectURL(reply.zip);
      const link = element('a');
      link.href = zipUrl;
      link.download = name;
      link.hidden = true;
      document.body.append(link);
      link.click();
      link.remove();
    } finally {
      downloadAll.disabled = false;
      downloadAll.textContent = label;
    }
  });

  // Empties the list of rows, and lets their files and names go; lists
  // still waiting to convert are dropped with them.
  function clearRows() {
    ++generation;
    for (const {link} of links) {
      if (link) URL.revokeObjectURL(link.href);
    }
    links = [];
    if (zipUrl) URL.revokeObjectURL(zipUrl);
    zipUrl = null;
    finished = [];
    ask({type: 'forget'});
    results.replaceChildren();
    showActions();
    showOverview();
  }

  document.getElementById('clear').addEventListener('click', () => {
    clearRows();
    chosenFiles = [];
    chosenHow = new Set();
    chosen.textContent = nothingChosen;
    input.focus();
  });
})();
