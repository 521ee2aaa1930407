// The page's list of files: each file once (the same name, size, time and
// bytes is the same file), under a name of its own in the list, with what has
// become of it: waiting, counting, counted, failed with its reason, or
// cancelled. A counted file keeps the module's documents of it until it is
// removed or read again in another encoding.

const STATE_WORDS = {
  waiting: 'ждёт',
  counting: 'считается',
  counted: 'посчитан',
  failed: 'не прочитан',
  cancelled: 'отменён',
};

const EMPTY_WORDS = 'файл пуст';
const FOLDER_WORDS = 'это папка: выберите или перетащите файлы из неё';

const looksSame = (a, b) => a.name === b.name && a.size === b.size
  && a.lastModified === b.lastModified;

// Whether two files that look the same hold the same bytes too: files from
// two folders, or from an archive, often share a name, a size and a time.
// Read a slice at a time, and never the same where either cannot be read.
async function sameFile(a, b) {
  if (!looksSame(a, b)) {
    return false;
  }
  const SLICE = 1 << 20;
  try {
    for (let at = 0; at < a.size; at += SLICE) {
      const [x, y] = (await Promise.all([a.slice(at, at + SLICE).arrayBuffer(),
        b.slice(at, at + SLICE).arrayBuffer()])).map((bytes) => new Uint8Array(bytes));
      if (x.length !== y.length) {
        return false;
      }
      for (let i = 0; i < x.length; ++i) {
        if (x[i] !== y[i]) {
          return false;
        }
      }
    }
    return true;
  } catch {
    return false;
  }
}

// The file's name, or the first of "notes (2).txt", "notes (3).txt"... not
// `taken`, as a browser names a second download of the same name: files of
// one name from two folders are told apart in the list, in their results
// and in the names of their saved charts, which all take this name.
function distinctName(name, taken) {
  const [, stem, extension = ''] = /^(.+?)(\.[^.]*)?$/su.exec(name);
  let shown = name;
  for (let number = 2; taken.includes(shown); ++number) {
    shown = `${stem} (${number})${extension}`;
  }
  return shown;
}

// "byte" in each of Russian's three forms, as module.pluralForm numbers them.
const BYTE_FORMS = ['байт', 'байта', 'байт'];

// "2 байта", "5 байт", "22 байта", "12 байт", as Russian counts them.
function sizeText(bytes, module) {
  if (bytes >= 1e6) {
    return `${(bytes / 1e6).toFixed(1)} МБ`;
  }
  return `${bytes} ${BYTE_FORMS[module.pluralForm(bytes)]}`;
}

// `removing(entry)`: its remove button was pressed.
function createFileList(module, removing) {
  let entries = []; // {file, name, state, result, failure, pasted, folder}
  let drawnEntries = new Map(); // each row shown, to its entry

  // The entries of the file given, by `same`, that are still in the list
  // once it is told (another may be removed meanwhile).
  async function entriesOf(file, same) {
    const found = [];
    for (const entry of entries) {
      if (await same(entry.file, file)) {
        found.push(entry);
      }
    }
    return found.filter((entry) => entries.includes(entry));
  }

  // The file in the list under a name of its own, in place of the entries
  // `replaced`.
  function place(file, replaced, fields) {
    entries = entries.filter((entry) => !replaced.includes(entry));
    const name = distinctName(file.name, entries.map((entry) => entry.name));
    entries.push({ file, name, result: null, failure: null, ...fields(name) });
  }

  // Adds the files not in the list already, and gives the names of those
  // that are. A cancelled or failed file given again is counted afresh.
  // `pasted`: text of the page's own, counted as UTF-8 whatever the
  // files' encoding.
  async function add(files, pasted = false) {
    const repeated = [];
    for (const file of files) {
      const same = await entriesOf(file, sameFile);
      const listed = same.find((entry) => entry.state !== 'cancelled' && entry.state !== 'failed');
      if (listed) {
        repeated.push(listed.name);
      } else {
        place(file, same, () => ({ state: 'waiting', pasted }));
      }
    }
    return repeated;
  }

  // Folders that cannot be read as files: each listed as such, not counted
  // (one that looks the same is the same: a folder has no bytes to read).
  async function addFolders(folders) {
    for (const folder of folders) {
      place(folder, await entriesOf(folder, looksSame), (name) => ({ state: 'failed',
        folder: true, failure: { what: name, reason: FOLDER_WORDS } }));
    }
  }

  function remove(entry) {
    entries = entries.filter((e) => e !== entry);
  }

  // Every file to be read again (another encoding), but the cancelled and
  // the folders.
  function readAgain() {
    for (const entry of entries) {
      if (entry.state !== 'cancelled' && !entry.folder) {
        Object.assign(entry, { state: 'waiting', result: null, failure: null });
      }
    }
  }

  // The module's note: where no character told the encoding, "—".
  function encodingText({ result }) {
    return result ? result.encoding : '';
  }

  function stateText({ file, state, result, failure }) {
    if (failure) {
      return `${STATE_WORDS[state]}: ${failure.reason}`;
    }
    return STATE_WORDS[state] + (result && file.size === 0 ? `: ${EMPTY_WORDS}` : '');
  }

  function row(entry) {
    const { file, name, state } = entry;
    const item = document.createElement('li');
    item.className = `listed ${state}`;
    item.append(text('span', name, { class: 'name' }),
                text('span', sizeText(file.size, module), { class: 'size' }),
                text('span', encodingText(entry), { class: 'encoding' }),
                text('span', stateText(entry), { class: 'state' }));
    const button = text('button', 'Убрать', { type: 'button', 'aria-label': `Убрать файл ${name}` });
    button.addEventListener('click', () => removing(entry));
    item.append(button);
    return item;
  }

  // The keyboard's focus on a row's button: the row at `place`, or the
  // last, or the picker once the list is empty.
  function focusAt(place) {
    const buttons = $('file-list').querySelectorAll('button');
    (buttons[Math.min(Math.max(place, 0), buttons.length - 1)] || $('files')).focus();
  }

  // A redraw keeps the focus of a keyboard in the list: on the same file's
  // button, or on the row now in the place of one removed.
  function draw() {
    const active = document.activeElement;
    const holding = $('file-area').contains(active);
    const shown = [...$('file-list').children];
    const place = shown.findIndex((item) => item.contains(active));
    const kept = place >= 0 ? entries.indexOf(drawnEntries.get(shown[place])) : -1;
    $('file-area').hidden = entries.length === 0;
    const rows = entries.map(row);
    drawnEntries = new Map(rows.map((item, i) => [item, entries[i]]));
    $('file-list').replaceChildren(...rows);
    if (holding && (entries.length === 0 || !$('file-area').contains(document.activeElement))) {
      focusAt(kept >= 0 ? kept : place);
    }
    showFailures(entries.filter((e) => e.failure).map((e) => failureText(e.failure)));
  }

  // Each failure told once: the list is assertive, and a screen reader
  // reads out each line put in it again. Those that follow the ones shown
  // are added after them; any other change draws the list anew.
  function showFailures(failures) {
    const shown = [...$('failures').children].map((item) => item.textContent);
    const kept = shown.every((line, i) => failures[i] === line);
    if (!kept) {
      $('failures').replaceChildren();
    }
    $('failures').append(...failures.slice(kept ? shown.length : 0).map((line) => text('li', line)));
  }

  return {
    add,
    addFolders,
    remove,
    readAgain,
    draw,
    focusOn: (entry) => focusAt(entries.indexOf(entry)),
    clear: () => { entries = []; },
    all: () => entries,
    next: () => entries.find((entry) => entry.state === 'waiting'),
    counting: () => entries.find((entry) => entry.state === 'counting'),
    counted: () => entries.filter((entry) => entry.state === 'counted'),
  };
}
