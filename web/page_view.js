// The page's view: its controls are the command line's options (each
// carries its option's name, and its value is the option's value), so the
// page hands the module the command line's own words; the module judges
// them with its option table, and gives back the tables to draw and the
// exports, or the failure to show.

// The words of the controls that `selector` picks: a ticked box is its
// option, a value is --OPTION=VALUE, and an empty one (the command line's
// default) is no word at all.
function optionWords(selector) {
  return [...document.querySelectorAll(selector)].flatMap((control) => {
    const name = control.dataset.option;
    if (control.type === 'checkbox') {
      return control.checked ? [`--${name}`] : [];
    }
    const value = control.value.trim();
    return value === '' ? [] : [`--${name}=${value}`];
  }).join(' ');
}

// What the count itself depends on (the encoding), and the whole view,
// which holds it too. The pasted text is the page's own UTF-8, whatever
// encoding the files are read in.
const countingWords = () => optionWords('[data-option][data-counting]');
const pastedCountingWords = () =>
  `${optionWords('[data-option][data-counting]:not(#encoding)')} --encoding=utf-8`.trim();
const viewWords = () => optionWords('[data-option]');

// `counted()` gives the files counted so far, as the worker wrote them:
// [{name, document, detected}].
function createView(module, counted) {
  const fold = createFolding();

  function exported(format) {
    const documents = counted();
    if (documents.length === 0) {
      return null;
    }
    return module.exported(documents, `${viewWords()} --format=${format}`);
  }

  // `sayCount` false: a file is being counted, and the status says so.
  function render(sayCount = true) {
    $('results').replaceChildren();
    const documents = counted();
    const drawn = module.tables(documents, viewWords());
    if (drawn.failure) {
      $('export').hidden = true;
      $('status').textContent = failureText(drawn.failure);
      return;
    }
    $('export').hidden = documents.length === 0;
    $('results').append(...drawn.sections.map(drawSection));
    fold($('results'));
    if (sayCount) {
      $('status').textContent = documents.length === 0 ? ''
        : `Посчитано файлов: ${documents.length}.`;
    }
  }

  function download(format) {
    const result = exported(format);
    if (result === null) {
      return;
    }
    if (result.failure) {
      $('status').textContent = failureText(result.failure);
      return;
    }
    const type = format === 'csv' ? 'text/csv' : 'application/json';
    saveBlob(new Blob([result.text], { type }), `letterfreq.${format}`);
  }

  return { render, download, exported };
}
