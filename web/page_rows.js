// What a row of the page shows of a conversion or an export, from the
// worker's reply (worker.js): the notes under its outcome, the counts, the
// start of the cheat file, the ignored lines with the reason for each, and
// an export's game files with what was left out of them and why.  The
// page (page.js) makes the rows and their downloads.
'use strict';
const merivaneRows = (() => {
  const kPreviewLines = 12;
  const kIgnoredShown = 500;
  const kFilesShown = 500;  // game files of a list with a link of their own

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
    // the file's end stop inside a line, or just after one.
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

  // The notes under an outcome, in a list that opens with how the input's
  // format was told, where that was not sure or found no format, then how
  // many lines were ignored, and closes with the command line's notes on
  // lines that the table of ignored lines does not tell whole (a cheat
  // written without a line meant as its code, a value to choose), then
  // with what it notes of the whole list: it is empty, or not text, or
  // ends early, or nothing of it converted.  note(text, warns) adds one between; finish() puts the list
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
    for (const {text} of reply.readNotes.filter(({kind}) => kind === 'format')) {
      note(text, true).dataset.kind = 'format';
    }
    const ignored = reply.ignored.length;
    note(ignored === 0 ? 'No line was ignored.'
                       : counted(ignored, '1 line was ignored.', 'lines were ignored.'), ignored > 0);
    const finish = () => {
      for (const {kind, line, text} of reply.lineNotes || []) {
        Object.assign(note(line > 0 ? `line ${number(line)}: ${text}` : text, true).dataset, {kind, line});
      }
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

  // What an export shows: the notes, the game files, each a download,
  // what was left out of them and why, and the ignored lines.  Gives what
  // the row needs a look for, or null.  |gameFiles| takes each file
  // ({name, start, size} of the reply's output): link(file) gives its
  // download, keep(file) only keeps it for the zip, past the files a row
  // links to.
  function showExported(row, reply, name, format, gameFiles) {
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
    const readOnLines = reply.readNotes.filter(({kind}) => kind === 'line').length;
    if (readOnLines > 0) {
      notes.note(counted(readOnLines, '1 note on reading the file, below.', 'notes on reading the file, below.'), true);
    }
    const firstWarning = notes.finish();
    if (firstWarning !== null) row.classList.add('warning');

    if (reply.files.length > 0) {
      const files = element('ul', 'files');
      files.setAttribute('aria-label', `Cheat files for ${formatName} from ${name}`);
      for (const [i, file] of reply.files.entries()) {
        if (i >= kFilesShown) {
          gameFiles.keep(file);
          continue;
        }
        const item = element('li');
        item.append(gameFiles.link(file),
                    element('span', 'file-cheats', ' \u2013 ' + counted(file.cheats, '1 cheat', 'cheats')));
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
    showReadNotes(row, reply, name);
    return firstWarning;
  }

  // The notes on reading another emulator's file, by its lines.
  function showReadNotes(row, reply, name) {
    const notes = reply.readNotes.filter(({kind}) => kind === 'line');
    if (notes.length === 0) return;
    const section = element('details', 'ignored read-notes');
    section.open = true;
    section.append(element('summary', null, `Noted on reading ${name}`));
    const table = element('table');
    const head = element('tr');
    head.append(element('th', null, 'line'), element('th', null, 'note'));
    table.append(head);
    for (const {line, text} of notes.slice(0, kIgnoredShown)) {
      const tr = element('tr');
      tr.append(element('td', 'number', number(line)), element('td', 'reason', text));
      table.append(tr);
    }
    const scroller = scrollBox(element('div', 'table'), `Noted on reading ${name}`);
    scroller.append(table);
    section.append(scroller);
    if (notes.length > kIgnoredShown) {
      section.append(element('p', null, `and ${number(notes.length - kIgnoredShown)} more.`));
    }
    row.append(section);
  }

  return {number, element, counted, ignoredLines, showNotes, showCounts, showPreview, showIgnored, filesOf,
          showExported};
})();
