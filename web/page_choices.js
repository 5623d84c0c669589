// The page's choices, each a fieldset of radio buttons kept for the visit
// where the browser lets the page keep them: the format of the cheat files
// (one button for each of the core's formats), how each file is read (as
// its content tells, or as one of the core's input formats), and, for a
// format whose files more than one core reads, the core they are for
// (any, or one of the core's engines alone).  The page (page.js) converts
// the lists shown again at each new choice.
'use strict';
const merivaneChoices = (() => {
  const {element} = merivaneRows;
  const formatChoice = document.getElementById('format');
  const readAsChoice = document.getElementById('read-as');
  const coreChoice = document.getElementById('core');
  const formatNamed = new Map();

  const checked = (fieldset) => fieldset.querySelector('input:checked').value;
  const keyOf = (fieldset) => 'merivane-' + fieldset.id;  // in sessionStorage

  // Radio buttons in |fieldset| for |entries| [{value, label, hint}], the
  // first checked unless the visit kept another.
  function offer(fieldset, entries) {
    const labels = entries.map(({value, label, hint}, i) => {
      const radio = element('input');
      Object.assign(radio, {type: 'radio', name: fieldset.id, value, checked: i === 0});
      const item = element('label');
      item.append(radio, ` ${label} `);
      if (hint) item.append(element('span', 'option-hint', hint));
      return item;
    });
    fieldset.querySelector('.options').replaceChildren(...labels);
    try {
      const kept = sessionStorage.getItem(keyOf(fieldset));
      const radio = kept !== null && fieldset.querySelector(`input[value="${CSS.escape(kept)}"]`);
      if (radio) radio.checked = true;
    } catch (notKept) {
      // The choice is for this page alone, then.
    }
  }

  // The cores of the format chosen, where its files are read by more than
  // one; the fieldset is hidden for the others.
  function offerCores() {
    const {cores} = formatNamed.get(checked(formatChoice));
    coreChoice.hidden = cores.length === 0;
    offer(coreChoice, [{value: '', label: 'any', hint: 'every cheat written'},
                       ...cores.map(({name, shown}) => ({value: name, label: shown, hint: 'its cheats alone'}))]);
  }

  // Offers the core's |formats| [{name, title, fileFor, cores}] and input
  // formats |readAs| [{name, shown}]; |changed|() hears of each new choice.
  function start(formats, readAs, changed) {
    for (const format of formats) formatNamed.set(format.name, format);
    offer(formatChoice, formats.map(({name, title, fileFor}) => ({
      value: name, label: title, hint: `one file for each ${fileFor}`,
    })));
    offer(readAsChoice, [{value: '', label: 'what its content says'},
                         ...readAs.map(({name, shown}) => ({value: name, label: shown}))]);
    offerCores();
    for (const fieldset of [formatChoice, readAsChoice, coreChoice]) {
      fieldset.addEventListener('change', () => {
        if (fieldset === formatChoice) offerCores();
        try {
          sessionStorage.setItem(keyOf(fieldset), checked(fieldset));
        } catch (notKept) {
          // As above.
        }
        changed();
      });
    }
  }

  return {
    start,
    // The format chosen: {name, title, fileFor, cores}.
    format: () => formatNamed.get(checked(formatChoice)),
    // The name of the input format chosen, or '' to tell it from the
    // content.
    readAs: () => checked(readAsChoice),
    // The name of the core chosen, or '' for any.
    core: () => (coreChoice.hidden ? '' : checked(coreChoice)),
  };
})();
