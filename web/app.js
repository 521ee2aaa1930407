// The page: takes files (picked, dropped anywhere or pasted) into its
// list, has the worker count each once, and draws what the module makes of
// their documents under the command line's options; saves the module's CSV
// and JSON; offers the files and the pasted text to the cipher panel. It
// counts and formats nothing itself.

const PASTED_NAME = 'вставленный текст.txt';
// While files wait, the page is drawn at most once in this time.
const VIEW_PAUSE_MS = 1000;

function startPage(module) {
  const status = createStatusBar();
  const list = createFileList(module, (entry) => remove(entry));
  // Each counted file's document for the n-gram length shown: one read
  // holds all three.
  const counted = () => list.counted().map(({ name, result }) => ({
    name, document: result.documents[Number($('ngrams').value) - 1], detected: result.detected }));
  const view = createView(module, counted);
  const cipher = createCipherPanel(module, () => list.counted().map(({ file, name, result }) => (
    { name, file, decoder: result.decoder, detected: result.detected })));

  // The list and every file's tables are drawn anew each time, so drawing
  // them as each of many files starts and ends would take the square of
  // their number: while files wait, at most once a pause.
  // The pause is counted from a draw's end, and is at least four times
  // what the draw took, so that drawing many files' tables never takes more
  // than a fifth of the page's time.
  let drawn = 0;
  let pause = VIEW_PAUSE_MS;
  let timer = null;
  function redraw() {
    clearTimeout(timer);
    timer = null;
    const started = performance.now();
    list.draw();
    view.render(!list.counting());
    cipher.refresh();
    drawn = performance.now();
    pause = Math.max(VIEW_PAUSE_MS, 4 * (drawn - started));
  }

  function redrawSoon() {
    if (timer === null) {
      timer = setTimeout(redraw, Math.max(0, drawn + pause - performance.now()));
    }
  }

  // The page's state (for the tests), and what it allows: saved while a
  // file is counted, CSV and JSON would hold the others alone, and not say so.
  function enter(state) {
    document.body.dataset.state = state;
    for (const button of [$('export-csv'), $('export-json')]) {
      button.disabled = Boolean(list.counting());
    }
  }

  // The next file waiting, if the worker is free; the page is counted
  // once none waits, and no gift of files is still being taken.
  let giftsTaken = 0;
  function next() {
    if (list.counting()) {
      return;
    }
    const entry = list.next();
    if (!entry && giftsTaken > 0) {
      return;
    }
    if (!entry) {
      status.hide();
      enter('counted');
      return;
    }
    entry.state = 'counting';
    if (list.next()) {
      redrawSoon();
    } else {
      list.draw(); // the last one, or the only one: its row says so at once
    }
    enter('counting');
    status.start(entry.name);
    counting.count(entry.file, entry.name,
      entry.pasted ? pastedCountingWords() : countingWords());
  }

  const finished = (changes) => {
    const entry = list.counting();
    if (entry) { // not removed while its last message was on its way
      Object.assign(entry, changes);
      if (list.next()) {
        redrawSoon();
      } else {
        redraw();
      }
      next();
    }
  };
  const counting = createCounting({
    progress: status.progress,
    counted: (result) => finished({ state: 'counted', result }),
    failed: (failure) => finished({ state: 'failed', failure }),
  });

  // Stops the file being counted, if any, and gives it.
  function stopCounting() {
    const entry = list.counting();
    if (entry) {
      counting.stop();
      status.hide();
    }
    return entry;
  }

  function cancel() {
    const pressed = $('progress-area').contains(document.activeElement); // it is hidden now
    const entry = stopCounting();
    if (!entry) {
      return;
    }
    entry.state = 'cancelled';
    redraw();
    if (pressed) {
      list.focusOn(entry);
    }
    $('status').textContent = `Подсчёт файла ${entry.name} отменён.`;
    enter('cancelled');
    if (list.next()) {
      next();
    }
  }

  function remove(entry) {
    if (entry === list.counting()) {
      stopCounting();
    }
    list.remove(entry);
    cipher.forget([entry.name]);
    redraw();
    next();
  }

  // One gift of files at a time: telling whether a file is in the list
  // already may read it, and another gift must not come between. The page
  // is not counted until the gift is taken.
  let adding = Promise.resolve();
  function add(given, folders = [], pasted = false) {
    enter('adding');
    ++giftsTaken;
    adding = adding.then(() => addNow(given, folders, pasted)).catch((error) => console.error(error))
      .finally(() => {
        --giftsTaken;
        next(); // the page counted, if this was the last gift and none waits
      });
  }

  async function addNow(given, folders, pasted) {
    const repeated = await list.add(given, pasted);
    await list.addFolders(folders);
    redraw();
    next();
    if (list.counting()) { // a file was being counted all along
      enter('counting');
    }
    if (repeated.length > 0) { // said before the file that is being counted, if any
      const counting = list.counting() ? ` ${$('status').textContent}` : '';
      $('status').textContent = `Уже в списке, не посчитан ещё раз: ${repeated.join(', ')}.${counting}`;
    }
  }

  $('files').addEventListener('change', (event) => {
    add([...event.target.files]);
    event.target.value = ''; // the next pick is a pick of its own, even of the same file
  });
  catchDrops(add);
  $('count-pasted').addEventListener('click', () => {
    const pasted = $('pasted').value;
    if (pasted.length > 0) {
      add([new File([pasted], PASTED_NAME, { type: 'text/plain' })], [], true);
    }
  });
  $('cancel').addEventListener('click', cancel);
  $('clear-files').addEventListener('click', () => {
    stopCounting();
    cipher.forget(list.all().map((entry) => entry.name));
    list.clear();
    redraw();
    next();
  });
  $('encoding').addEventListener('change', () => {
    stopCounting();
    list.readAgain();
    redraw();
    next();
  });
  for (const control of document.querySelectorAll('[data-option]:not([data-counting])')) {
    control.addEventListener('change', () => view.render(!list.counting()));
  }
  $('export-csv').addEventListener('click', () => view.download('csv'));
  $('export-json').addEventListener('click', () => view.download('json'));

  // For the tests and the benchmark, opened as index.html#test: the
  // exports as text, the most memory the worker's module had, each file's
  // time, how many files the worker was given to read, and what a drop
  // gives (from entries that a test makes).
  if (location.hash === '#test') {
    window.letterfreqTest = {
      exported: (format) => {
        const result = view.exported(format);
        return result && (result.failure ? null : result.text);
      },
      workerMemory: counting.largestMemory,
      reads: counting.reads,
      seconds: () => list.all().map((entry) => (entry.result && entry.result.seconds) || 0),
      dropped: droppedFiles,
    };
  }
}

// The page's words for the values of its selects, which the module's option
// table gives (a value without words shows as itself); the default first.
const VALUE_WORDS = {
  share: { characters: 'от всех символов', letters: 'от букв' },
  sort: { alphabet: 'по алфавиту', count: 'по частоте' },
  ngrams: { 1: 'нет', 2: 'пары', 3: 'тройки' },
};
const AUTOMATIC_CIPHER_WORDS = 'определить';

function offer(select, values, wordsOf) {
  select.append(...values.map((value) => text('option', wordsOf(value), { value })));
}

function offerValues(module) {
  module.encodings().forEach((name) => $('encoding').append(text('option', name, { value: name })));
  for (const select of document.querySelectorAll('select[data-option]:not(#encoding)')) {
    const words = VALUE_WORDS[select.dataset.option] || {};
    offer(select, module.optionValues(select.dataset.option), (value) => words[value] ?? value);
  }
  const titled = (kind) => module.cipherTitle(kind) !== '';
  const kinds = module.optionValues('solve').sort((a, b) => titled(a) - titled(b));
  offer($('cipher-kind'), kinds, (kind) => {
    const title = module.cipherTitle(kind);
    return title === '' ? AUTOMATIC_CIPHER_WORDS : title[0].toLowerCase() + title.slice(1);
  });
}

offerInstall();
loadModule().then((module) => {
  offerValues(module);
  startPage(module);
  document.body.dataset.state = 'ready';
});
