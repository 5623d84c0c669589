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
// copy numbers are the core's too (export/file_names.h).
// Also window.merivane.convert(bytes) and window.merivane.exportList(bytes,
// format), the same conversion and export for scripts, and
// window.merivane.formats, the formats: [{name, title, fileFor}].
'use strict';
(() => {
  const kProgressFrom = 2 << 20;  // files this large show a progress bar
  const kPreviewLines = 12;
  const kIgnoredShown = 500;
  const kFilesShown = 500;  // game files of a list with a link of their own
  const kNamesTold = 5;  // the names of the chosen lists the status gives
  const kFormatKey = 'merivane-format';  // in sessionStorage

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
  function convertBlob(input, inName, outName, names, onProgress) {
    return ask({input, inName, outName, names}, onProgress);
  }

  // Exports the list |input|, named |listName|, to |format| (a format's
  // name), its files named as the page's downloads with |names| 'page'.
  function exportBlob(input, listName, format, names, onProgress) {
    return ask({type: 'export', input, listName, format, names}, onProgress);
  }

  // Numbers as the reader's language writes them: 744,538 or 744.538.
  const numbers = new Intl.NumberFormat();
  function number(n) {
    return numbers.format(n);
  }

  // The text of a line of the list, for the eye: UTF-8 where its bytes are
  // UTF-8, else Windows-1252, which most lists not in UTF-8 are written in
  // (and which takes every byte).  A line that |mayBeCut| may end inside a
  // character; it is still UTF-8 when what comes before the cut is, and
  // holds more than ASCII.
  const utf8 = new TextDecoder('utf-8', {fatal: true, ignoreBOM: true});
  const windows1252 = new TextDecoder('windows-1252');
  function decodeLine(bytes, mayBeCut) {
    try {
      return utf8.decode(bytes);
    } catch (notUtf8) {
      // Read on below.
    }
    if (mayBeCut) {
      try {
        const text = new TextDecoder('utf-8', {fatal: true, ignoreBOM: true})
                         .decode(bytes, {stream: true});
        if (/[^\x00-\x7f]/.test(text)) return text;
      } catch (notUtf8) {
        // Read on below.
      }
    }
    return windows1252.decode(bytes);
  }

  // The ignored lines as the worker gives them, with their text for the
  // eye.  Each text is the line's first piece, which may cut the line.
  function ignoredLines(reply) {
    return reply.ignored.map(({line, text, reason}) => ({
      line, text: decodeLine(text, true), reason,
    }));
  }

  // For scripts, once the formats are known.  A list's notes on the whole
  // list are [{kind, text}], kind as the glue names it (page_glue.cc).
  const forScripts = {
    // bytes: Uint8Array -> Promise<{status, message, output, ignored,
    // listNotes, counts, input}>
    async convert(bytes) {
      const reply = await convertBlob(new Blob([bytes]), 'input', 'output', 'own');
      return {
        status: reply.status,
        message: reply.message,
        output: new Uint8Array(await reply.output.arrayBuffer()),
        ignored: ignoredLines(reply),
        listNotes: reply.listNotes,
        counts: reply.counts,
        input: reply.input,
      };
    },
    // bytes: Uint8Array, format: the name of a format whose files are made
    // for each game, listName: the list's name -> Promise<{status, message,
    // files: [{name, bytes, cheats}], leftOut, gamesLeftOut, ignored,
    // listNotes, input}>
    async exportList(bytes, format, listName = 'codes.txt') {
      const reply = await exportBlob(new Blob([bytes]), listName, format, 'own');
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
        input: reply.input,
      };
    },
  };

  function element(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  function counted(n, one, many) {
    return n === 1 ? one : `${number(n)} ${many}`;
  }

  // The start of the cheat file, and what of it is left out: the lines
  // past the first few, and the rest of a line the preview's bytes cut.
  function preview(bytes, outputSize, fileLines) {
    // Lines end in CR LF; only the last one may be cut.
    const lines = [];
    let start = 0;
    for (let at = bytes.indexOf(0x0a); at >= 0; at = bytes.indexOf(0x0a, at + 1)) {
      if (at > start && bytes[at - 1] === 0x0d) {
        lines.push(decodeLine(bytes.subarray(start, at - 1), false));
        start = at + 1;
      }
    }
    lines.push(decodeLine(bytes.subarray(start), bytes.length < outputSize));
    // The file's last line end begins no line; bytes that stop short of
    // the file's end stop inside a line, or just behind one.
    const cutInLine = bytes.length < outputSize && start < bytes.length;
    if (lines[lines.length - 1] === '') lines.pop();
    const shown = lines.slice(0, kPreviewLines);
    const partShown = cutInLine && shown.length === lines.length;
    const notShown = fileLines - shown.length;
    const left = [];
    if (partShown) left.push(`the rest of line ${number(shown.length)}`);
    if (notShown > 0) left.push(counted(notShown, '1 more line', 'more lines'));
    return {text: shown.join('\n'), more: left.length ? '\u2026 ' + left.join(' and ') : null};
  }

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
  // The formats, as the core gives them: [{name, title, fileFor}], and by
  // name.
  let formats = [];
  const formatNamed = new Map();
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
    const title = formatNamed.get(chosenFormat()).title;
    overviewText.textContent =
        looks.length === 0
            ? `All ${lists} lists converted cleanly, for ${title}.`
            : `${lists} lists, for ${title}: ${clean === 0 ? 'none' : number(clean)} converted cleanly, ` +
                  `${number(looks.length)} ${looks.length === 1 ? 'needs' : 'need'} a look:`;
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

  // The notes under an outcome, in a list that opens with how many lines
  // were ignored and closes with what the command line notes of the whole
  // list: it is empty, or not text, or ends early, or nothing of it
  // converted.  note(text, warns) adds one between; finish() puts the list
  // into |row| and gives what the row needs a look for, or null: the first
  // note on the whole list, which says most (a picture is no list, however
  // many of its lines were ignored), else the first note that warns.
  function notesUnder(row, reply) {
    const list = element('ul', 'notes');
    let firstWarning = null;
    const note = (text, warns) => {
      const item = element('li', warns ? 'warns' : null, text);
      list.append(item);
      if (warns && firstWarning === null) firstWarning = text;
      return item;
    };
    const ignored = reply.ignored.length;
    note(ignored === 0 ? 'No line was ignored.'
                       : counted(ignored, '1 line was ignored.', 'lines were ignored.'), ignored > 0);
    const finish = () => {
      for (const {kind, text} of reply.listNotes) note(text, true).dataset.kind = kind;
      row.append(list);
      return reply.listNotes.length > 0 ? reply.listNotes[0].text : firstWarning;
    };
    return {note, finish};
  }

  // The notes under a conversion's outcome: what was ignored and left
  // without code, and what the command line notes of the whole list.
  // Gives the first note that warns, or null.
  function showNotes(row, reply) {
    const {cheats, cheatsWithoutCode} = reply.counts;
    const notes = notesUnder(row, reply);
    if (cheats > 0 || cheatsWithoutCode > 0) {
      notes.note(cheatsWithoutCode === 0 ? 'Every cheat has a code line.'
                                         : counted(cheatsWithoutCode, '1 cheat has no code line.',
                                                   'cheats have no code line.'),
                 cheatsWithoutCode > 0);
    }
    return notes.finish();
  }

  function showCounts(row, counts) {
    const list = element('dl', 'counts');
    for (const [label, value] of [['games', counts.games], ['cheats', counts.cheats],
                                  ['code lines', counts.codes],
                                  ['comment lines', counts.comments]]) {
      const item = element('div');
      item.append(element('dt', null, label), element('dd', null, number(value)));
      list.append(item);
    }
    row.append(list);
  }

  // A box that may scroll sideways: Tab reaches it, so that the arrow keys
  // scroll it, and its label says what it holds.
  function scrollBox(box, label) {
    box.tabIndex = 0;
    box.setAttribute('role', 'group');
    box.setAttribute('aria-label', label);
    return box;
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

  function showPreview(row, reply, outName) {
    const start = preview(reply.preview, reply.output.size, reply.counts.lines);
    const details = element('details', 'preview');
    details.open = true;
    details.append(element('summary', null, 'Start of ' + outName),
                   scrollBox(element('pre', null, start.text), 'Start of ' + outName));
    if (start.more) details.append(element('p', 'more', start.more));
    row.append(details);
  }

  function showIgnored(row, ignored, name) {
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
      tr.append(element('td', 'number', number(line)), element('td', 'text', text),
                element('td', 'reason', reason));
      table.append(tr);
    }
    const scroller = scrollBox(element('div', 'table'), 'Lines of ' + name + ' ignored');
    scroller.append(table);
    section.append(scroller);
    if (ignored.length > kIgnoredShown) {
      section.append(element('p', null, `and ${number(ignored.length - kIgnoredShown)} more.`));
    }
    row.append(section);
  }

  // What the cheat files of |format| are: "Cheat file for PSEMU", "Cheat
  // files for RetroArch".
  function filesOf(format) {
    return `${format.fileFor === 'list' ? 'Cheat file' : 'Cheat files'} for ${format.title}`;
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

  // What an export shows: the notes, the game files, each a download,
  // what was left out of them and why, and the ignored lines.  Gives what
  // the row needs a look for, or null.
  function showExported(row, reply, name, format) {
    const formatName = format.title;
    const cheatsOut = reply.leftOut.length;
    const gamesOut = reply.gamesLeftOut.length;
    const notes = notesUnder(row, reply);
    notes.note(cheatsOut === 0 ? 'No cheat was left out.'
                               : counted(cheatsOut, '1 cheat was left out.', 'cheats were left out.'),
               cheatsOut > 0);
    if (gamesOut > 0) {
      notes.note(counted(gamesOut, '1 game makes no file: none of its cheats could be kept.',
                         'games make no file: none of their cheats could be kept.'), true);
    }
    const firstWarning = notes.finish();
    if (firstWarning !== null) row.classList.add('warning');

    if (reply.files.length > 0) {
      const files = element('ul', 'files');
      files.setAttribute('aria-label', `Cheat files for ${formatName} from ${name}`);
      const stem = reply.listStem;
      for (const [i, {name: fileName, start, size, cheats}] of reply.files.entries()) {
        if (i >= kFilesShown) {
          links.push({link: null, name: fileName, output: reply.output, start, size, row: row.id, stem});
          continue;
        }
        const item = element('li');
        item.append(downloadLink(row, stem, reply.output.slice(start, start + size), fileName),
                    element('span', 'file-cheats', ' \u2013 ' + counted(cheats, '1 cheat', 'cheats')));
        // The zip reads the list's files from their one Blob.
        Object.assign(links[links.length - 1], {output: reply.output, start, size});
        files.append(item);
      }
      row.append(files);
      if (reply.files.length > kFilesShown) {
        row.append(element('p', 'more-files',
                           `and ${number(reply.files.length - kFilesShown)} more, in the zip of "Download all".`));
      }
    }

    if (cheatsOut + gamesOut > 0) {
      const section = element('details', 'ignored left-out');
      section.open = true;
      section.append(element('summary', null, `Left out of the ${formatName} files, and why`));
      const table = element('table');
      const head = element('tr');
      head.append(element('th', null, 'line'), element('th', null, 'left out'), element('th', null, 'why'));
      table.append(head);
      const rows = [
        ...reply.leftOut.map(({line, name: cheat, reason}) => ({line, what: cheat, why: reason})),
        ...reply.gamesLeftOut.map(({line, title}) => ({
          line, what: title, why: 'the game makes no file: none of its cheats could be kept',
        })),
      ].sort((a, b) => a.line - b.line);
      for (const {line, what, why} of rows.slice(0, kIgnoredShown)) {
        const tr = element('tr');
        tr.append(element('td', 'number', number(line)), element('td', 'text', what),
                  element('td', 'reason', why));
        table.append(tr);
      }
      const scroller = scrollBox(element('div', 'table'), `Left out of the ${formatName} files of ${name}`);
      scroller.append(table);
      section.append(scroller);
      if (rows.length > kIgnoredShown) {
        section.append(element('p', null, `and ${number(rows.length - kIgnoredShown)} more.`));
      }
      row.append(section);
    }
    showIgnored(row, ignoredLines(reply), name);
    return firstWarning;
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

  async function convertFile(file, queuedIn, format) {
    const ran = await runRow(file, queuedIn, format,
                             (onProgress) => convertBlob(file, file.name, '', 'page', onProgress));
    if (ran === null) return;
    const why = showConverted(ran.row, ran.reply, file.name, ran.reply.outName);
    showActions();
    rowDone(ran.row, file.name, why);
  }

  // An export's row says how many files it made in place of the command
  // line's message.
  async function exportFile(file, queuedIn, format) {
    const ran = await runRow(file, queuedIn, format,
                             (onProgress) => exportBlob(file, file.name, format.name, 'page', onProgress));
    if (ran === null) return;
    const {row, outcome, reply} = ran;
    const made = reply.files.length;
    outcome.textContent = made === 0 ? `No cheat file for ${format.title}.`
                                     : `${counted(made, '1 cheat file', 'cheat files')} for ${format.title}.`;
    const why = showExported(row, reply, file.name, format);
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
    chosen.textContent = `${counted(chosenFiles.length, '1 list', 'lists')} ${[...chosenHow].join(' or ')}: ` +
                         names.join(', ');
  }

  // The choice of format, one radio button for each of the core's formats,
  // kept for the visit where the browser lets the page keep it.
  const formatChoice = document.getElementById('format');
  function chosenFormat() {
    return formatChoice.querySelector('input:checked').value;
  }
  function offerFormats() {
    const options = formatChoice.querySelector('.options');
    for (const [i, format] of formats.entries()) {
      formatNamed.set(format.name, format);
      const radio = element('input');
      Object.assign(radio, {type: 'radio', name: 'format', value: format.name, checked: i === 0});
      const label = element('label');
      label.append(radio, ` ${format.title} `, element('span', 'option-hint', `one file for each ${format.fileFor}`));
      options.append(label);
    }
    try {
      const kept = sessionStorage.getItem(kFormatKey);
      const radio = kept && formatChoice.querySelector(`input[value="${CSS.escape(kept)}"]`);
      if (radio) radio.checked = true;
    } catch (notKept) {
      // The choice is for this page alone, then.
    }
  }
  // A new choice is for the lists shown too: they are converted again.
  formatChoice.addEventListener('change', () => {
    try {
      sessionStorage.setItem(kFormatKey, chosenFormat());
    } catch (notKept) {
      // As above.
    }
    clearRows();
    queueFiles(chosenFiles);
  });

  // One after the other, in the order given; the worker takes them so too.
  // Each in the format chosen, once the formats are known; a list whose
  // rows were cleared meanwhile is not converted.
  let queue = ask({type: 'formats'}).then((reply) => {
    formats = reply.formats;
    offerFormats();
    window.merivane = {...forScripts, formats};
  });
  function queueFiles(files) {
    const queuedIn = generation;
    for (const file of files) {
      queue = queue.then(() => {
        if (queuedIn !== generation) return null;
        const format = formatNamed.get(chosenFormat());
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
    const title = formatNamed.get(chosenFormat()).title;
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
