// The page: takes files (picked, dropped or pasted), has the worker count
// them, and draws what the module makes of their documents under the
// command line's options; saves the module's CSV and JSON; offers the
// files and the pasted text to the cipher panel. It counts and formats
// nothing itself.

const PASTED_NAME = 'вставленный текст.txt';

function showProgress(done, total) {
  $('progress-area').hidden = false;
  $('progress').value = total > 0 ? done / total : 0;
  $('progress-label').textContent =
    `Подсчёт: ${(done / 2 ** 20).toFixed(0)} из ${(total / 2 ** 20).toFixed(0)} МиБ`;
}

function startPage(module) {
  const files = [];  // File objects, in the order given
  let results = [];  // per file: {document, detected, decoder, seconds}, {failure} or null
  const counted = () => results.filter((r) => r && r.document);
  const view = createView(module, counted);
  const cipher = createCipherPanel(module, () => files.flatMap((file, i) => (
    results[i] && results[i].document ? [{ name: file.name, file, decoder: results[i].decoder, detected: results[i].detected }]
      : [])));
  const counting = createCounting({
    progress: showProgress,
    counted: (index, result) => {
      results[index] = result;
    },
    failed: (index, failure) => {
      results[index] = { failure };
      $('failures').append(text('li', failureText(failure)));
    },
    done: () => {
      $('progress-area').hidden = true;
      document.body.dataset.state = 'counted';
      view.render();
      cipher.refresh();
    },
  });

  function count() {
    results = new Array(files.length).fill(null);
    $('failures').replaceChildren();
    if (files.length === 0) {
      view.render();
      return;
    }
    document.body.dataset.state = 'counting';
    counting.start(files, countingWords());
  }

  function cancel() {
    counting.stop();
    $('progress-area').hidden = true;
    view.render(); // the files counted before it
    cipher.refresh();
    $('status').textContent = 'Подсчёт отменён.';
    document.body.dataset.state = 'cancelled';
  }

  function add(given) {
    files.push(...given);
    count();
  }

  $('files').addEventListener('change', (event) => {
    add([...event.target.files]);
    event.target.value = ''; // the next pick is a pick of its own, even of the same file
  });
  const drop = $('drop');
  drop.addEventListener('dragover', (event) => {
    event.preventDefault();
    drop.classList.add('over');
  });
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', (event) => {
    event.preventDefault();
    drop.classList.remove('over');
    add([...event.dataTransfer.files]);
  });
  $('count-pasted').addEventListener('click', () => {
    const pasted = $('pasted').value;
    if (pasted.length > 0) {
      add([new File([pasted], PASTED_NAME, { type: 'text/plain' })]);
    }
  });
  $('cancel').addEventListener('click', cancel);
  for (const control of document.querySelectorAll('[data-option]')) {
    // A counting option changes the count itself; the others, the view.
    control.addEventListener('change', 'counting' in control.dataset ? count : view.render);
  }
  $('export-csv').addEventListener('click', () => view.download('csv'));
  $('export-json').addEventListener('click', () => view.download('json'));

  // For the tests and the benchmark, opened as index.html#test: the
  // exports as text, the most memory the worker's module had, each file's
  // time.
  if (location.hash === '#test') {
    window.letterfreqTest = {
      exported: (format) => {
        const result = view.exported(format);
        return result && (result.failure ? null : result.text);
      },
      workerMemory: counting.largestMemory,
      seconds: () => results.map((r) => (r && r.seconds) || 0),
    };
  }
}

offerInstall();
createLetterfreq().then((module) => {
  module.encodings().forEach((name) => $('encoding').append(text('option', name, { value: name })));
  startPage(module);
  document.body.dataset.state = 'ready';
});
