// The page: takes files (picked, dropped or pasted), has the worker count
// them, and shows the tables that the module makes from the counts with
// the command line's views; exports its CSV and JSON. It counts and
// formats nothing itself.
'use strict';

const SVG = 'http://www.w3.org/2000/svg';
const READ_FAILED = 'Ошибка при чтении указанного файла!';
const OUT_OF_MEMORY = 'Недостаточно памяти для текста этого файла.';

const page = {
  module: null,
  files: [],      // File objects, in the order given
  results: [],    // per file: {document, detected, seconds} or {failed}
  worker: null,
  letters: '',    // the 33 of a folded table, for the heat map
};

const $ = (id) => document.getElementById(id);

function text(tag, content, attributes = {}) {
  const element = document.createElement(tag);
  element.textContent = content;
  for (const [name, value] of Object.entries(attributes)) {
    element.setAttribute(name, value);
  }
  return element;
}

function withString(module, value, use) {
  const size = module.lengthBytesUTF8(value) + 1;
  const pointer = module._malloc(size);
  module.stringToUTF8(value, pointer, size);
  try {
    return use(pointer, size - 1);
  } finally {
    module._free(pointer);
  }
}

function settings() {
  return {
    encoding: Number($('encoding').value),
    sort: Number($('sort').value),
    ignoreCase: $('ignore-case').checked ? 1 : 0,
    share: Number($('share').value),
    compare: $('compare').checked ? 1 : 0,
    ngrams: Number($('ngrams').value),
    top: Math.max(0, Math.floor(Number($('top').value) || 0)),
  };
}

// The counted files' documents in a format (0 JSON, 1 CSV) under the
// settings: what `letterfreq -f json|csv` writes for the same files.
function output(format, overrides = {}) {
  const documents = page.results.filter((r) => r && r.document).map((r) => r.document);
  if (documents.length === 0) {
    return null;
  }
  const s = { ...settings(), ...overrides };
  const joined = documents.join('\0');
  const result = withString(page.module, joined, (pointer, size) =>
    page.module.UTF8ToString(page.module._letterfreq_output(
      pointer, size, format, s.sort, s.ignoreCase, s.share, s.compare, s.ngrams, s.top)));
  if (result.startsWith('!')) {
    throw new Error(result.slice(1));
  }
  return result;
}

// For a test, or a user at the console: the export as a string.
window.letterfreqExport = (format) => output(format === 'csv' ? 1 : 0);
// The most memory the worker's module had while counting, and each file's
// time, for the tests and the benchmark.
window.letterfreqWorkerMemory = () => page.largestMemory || 0;
window.letterfreqSeconds = () => page.results.map((r) => (r && r.seconds) || 0);

// --- counting ---------------------------------------------------------------

// One worker, kept between counts; a count that is cancelled, or
// replaced by another, ends it.
function worker() {
  if (!page.worker) {
    page.worker = new Worker(URL.createObjectURL(new Blob([WORKER_SOURCE],
                                                           { type: 'text/javascript' })));
  }
  return page.worker;
}

function startCounting() {
  if (document.body.dataset.state === 'counting') {
    page.worker.terminate();
    page.worker = null;
  }
  page.results = new Array(page.files.length).fill(null);
  $('failures').replaceChildren();
  if (page.files.length === 0) {
    render();
    return;
  }
  const s = settings();
  const total = page.files.reduce((sum, file) => sum + file.size, 0);
  let before = 0; // the bytes of the files done
  showProgress(0, total);
  worker().onmessage = (event) => {
    const message = event.data;
    if (message.type === 'progress') {
      showProgress(before + message.read, total);
      page.largestMemory = Math.max(page.largestMemory || 0, message.memory);
    } else if (message.type === 'counted') {
      page.results[message.index] = message;
      before += page.files[message.index].size;
    } else if (message.type === 'failed') {
      page.results[message.index] = { failed: message.reason };
      before += page.files[message.index].size;
      const reason = message.reason === 'memory' ? OUT_OF_MEMORY : READ_FAILED;
      $('failures').append(text('li', `${page.files[message.index].name}: ${reason}`));
    } else if (message.type === 'done') {
      $('progress-area').hidden = true;
      document.body.dataset.state = 'counted';
      render();
    }
  };
  document.body.dataset.state = 'counting';
  page.worker.postMessage({ files: page.files, encoding: s.encoding, ngrams: s.ngrams });
}

function showProgress(done, total) {
  $('progress-area').hidden = false;
  $('progress').value = total > 0 ? done / total : 0;
  $('progress-label').textContent =
    `Подсчёт: ${(done / 2 ** 20).toFixed(0)} из ${(total / 2 ** 20).toFixed(0)} МиБ`;
}

function cancel() {
  if (page.worker) {
    page.worker.terminate();
    page.worker = null;
  }
  $('progress-area').hidden = true;
  render(); // the files counted before it
  $('status').textContent = 'Подсчёт отменён.';
  document.body.dataset.state = 'cancelled';
}

function addFiles(files) {
  page.files.push(...files);
  startCounting();
}

// --- showing ----------------------------------------------------------------

function render() {
  const results = $('results');
  results.replaceChildren();
  let json;
  try {
    json = output(0);
  } catch (error) {
    $('status').textContent = error.message;
    return;
  }
  $('export').hidden = json === null;
  if (json === null) {
    return;
  }
  const s = settings();
  const counted = JSON.parse(json);
  const heat = s.ngrams === 2 ? JSON.parse(output(0, { top: 0 })) : null;
  const done = page.results.filter((r) => r && r.document);
  counted.files.forEach((file, i) => {
    results.append(fileSection(file, file.file, done[i], heat && heat.files[i]));
  });
  if (counted.files.length > 1) {
    results.append(fileSection(counted.total, 'Итого', null, heat && heat.total));
  }
  $('status').textContent = `Посчитано файлов: ${counted.files.length}.`;
}

function fileSection(counts, title, result, heatCounts) {
  const section = document.createElement('section');
  section.className = 'file';
  section.append(text('h3', title));
  if (counts.encoding) {
    const how = result && result.detected ? 'определена' : 'задана';
    section.append(text('p', `Кодировка: ${counts.encoding} (${how}). Символов: ${counts.characters}.`));
  }
  const layout = document.createElement('div');
  layout.className = 'layout';
  if (counts.ngrams) {
    const name = counts.ngrams.length === 2 ? 'Биграмма' : 'Триграмма';
    const rows = counts.ngrams.rows.map((row) => [row.ngram, row.count, row.share]);
    layout.append(table(`${name}: ${counts.ngrams.total} всего`, [name, 'Число', 'Доля %'], rows));
    layout.append(chart(rows.map((row) => ({ label: row[0], share: row[2] })), `${name}, доля %`));
  } else {
    const compared = counts.chi_squared !== undefined;
    const header = compared ? ['Буква', 'Число', 'Доля %', 'В языке %', 'Разница']
                            : ['Буква', 'Число', 'Доля %'];
    const rows = counts.letters.map((row) => compared
      ? [row.letter, row.count, row.share, row.reference, row.difference]
      : [row.letter, row.count, row.share]);
    layout.append(table(`Буквы: ${counts.characters} символов`, header, rows));
    layout.append(chart(counts.letters.map((row) => ({
      label: row.letter, share: row.share, reference: compared ? row.reference : undefined,
    })), 'Доля букв, %'));
  }
  section.append(layout);
  if (counts.chi_squared === null) {
    section.append(text('p', 'Хи-квадрат: нет букв для сравнения.', { class: 'figures' }));
  } else if (counts.chi_squared !== undefined) {
    section.append(text('p', `Хи-квадрат: ${counts.chi_squared}. Индекс совпадений: ` +
                             `${counts.index_of_coincidence}.`, { class: 'figures' }));
  }
  if (heatCounts && heatCounts.ngrams) {
    section.append(heatMap(heatCounts.ngrams));
  }
  return section;
}

// In a box that scrolls sideways on its own, should a narrow screen not
// hold all its columns.
function table(caption, header, rows) {
  const box = document.createElement('div');
  box.className = 'table-box';
  const element = document.createElement('table');
  box.append(element);
  element.append(text('caption', caption));
  const head = element.createTHead().insertRow();
  for (const name of header) {
    head.append(text('th', name, { scope: 'col' }));
  }
  const body = element.createTBody();
  for (const row of rows) {
    const line = body.insertRow();
    row.forEach((value, i) => line.append(text(i === 0 ? 'th' : 'td', String(value),
                                               i === 0 ? { scope: 'row' } : {})));
  }
  return box;
}

function svg(tag, attributes) {
  const element = document.createElementNS(SVG, tag);
  for (const [name, value] of Object.entries(attributes)) {
    element.setAttribute(name, value);
  }
  return element;
}

// Horizontal bars, to scale with the largest; the reference beside each.
function chart(bars, title) {
  const rowHeight = 14;
  const labelWidth = 34;
  const width = 320;
  const largest = Math.max(1e-9, ...bars.map((b) => Math.max(b.share, b.reference || 0)));
  const figure = document.createElement('figure');
  figure.className = 'chart';
  const drawing = svg('svg', { viewBox: `0 0 ${width} ${bars.length * rowHeight + 4}`,
                               role: 'img', 'aria-label': title });
  bars.forEach((bar, i) => {
    const y = i * rowHeight + 2;
    const label = svg('text', { x: 0, y: y + rowHeight - 3, class: 'label' });
    label.textContent = bar.label;
    drawing.append(label);
    const scale = (width - labelWidth) / largest;
    const height = bar.reference === undefined ? rowHeight - 3 : (rowHeight - 3) / 2;
    drawing.append(svg('rect', { x: labelWidth, y, width: bar.share * scale, height,
                                 class: 'bar' }));
    if (bar.reference !== undefined) {
      drawing.append(svg('rect', { x: labelWidth, y: y + height, width: bar.reference * scale,
                                   height, class: 'reference' }));
    }
  });
  figure.append(drawing);
  figure.append(text('figcaption', title + (bars.some((b) => b.reference !== undefined)
    ? ' (синим — текст, оранжевым — русский язык)' : '')));
  return figure;
}

// The 33 × 33 letter pairs: the first letter down, the second across.
function heatMap(ngrams) {
  const letters = [...page.letters];
  const index = new Map(letters.map((letter, i) => [letter, i]));
  const counts = new Map(ngrams.rows.map((row) => [row.ngram, row.count]));
  const largest = Math.max(1, ...ngrams.rows.map((row) => row.count));
  const cell = 10;
  const edge = 12;
  const size = edge + letters.length * cell;
  const figure = document.createElement('figure');
  figure.className = 'heat';
  const drawing = svg('svg', { viewBox: `0 0 ${size} ${size}`, role: 'img',
                               'aria-label': 'Пары букв: первая по вертикали, вторая по горизонтали' });
  letters.forEach((letter, i) => {
    const across = svg('text', { x: edge + i * cell + 2, y: 9, class: 'label' });
    across.textContent = letter;
    const down = svg('text', { x: 1, y: edge + i * cell + 8, class: 'label' });
    down.textContent = letter;
    drawing.append(across, down);
  });
  for (const [pair, count] of counts) {
    const [first, second] = [...pair];
    const opacity = Math.sqrt(count / largest);
    const rect = svg('rect', { x: edge + index.get(second) * cell, y: edge + index.get(first) * cell,
                               width: cell - 1, height: cell - 1, class: 'bar',
                               'fill-opacity': opacity.toFixed(3) });
    rect.append(svg('title', {}));
    rect.firstChild.textContent = `${pair}: ${count}`;
    drawing.append(rect);
  }
  figure.append(drawing);
  figure.append(text('figcaption', 'Пары букв: первая по вертикали, вторая по горизонтали'));
  return figure;
}

function download(format) {
  const content = output(format === 'csv' ? 1 : 0);
  if (content === null) {
    return;
  }
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([content], { type: format === 'csv' ? 'text/csv' : 'application/json' }));
  link.download = `letterfreq.${format}`;
  link.click();
  URL.revokeObjectURL(link.href);
}

// --- start --------------------------------------------------------------------

createLetterfreq().then((module) => {
  page.module = module;
  page.letters = module.UTF8ToString(module._letterfreq_folded_letters());
  const names = module.UTF8ToString(module._letterfreq_encodings()).trim().split('\n');
  names.forEach((name, i) => $('encoding').append(text('option', name, { value: String(i) })));
  document.body.dataset.state = 'ready';
});

$('files').addEventListener('change', (event) => {
  addFiles([...event.target.files]);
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
  addFiles([...event.dataTransfer.files]);
});
$('count-pasted').addEventListener('click', () => {
  const pasted = $('pasted').value;
  if (pasted.length > 0) {
    addFiles([new File([pasted], 'вставленный текст.txt', { type: 'text/plain' })]);
  }
});
$('cancel').addEventListener('click', cancel);
for (const id of ['encoding', 'ngrams']) {
  $(id).addEventListener('change', startCounting); // the count itself changes
}
for (const id of ['sort', 'ignore-case', 'share', 'compare', 'top']) {
  $(id).addEventListener('change', render);
}
$('export-csv').addEventListener('click', () => download('csv'));
$('export-json').addEventListener('click', () => download('json'));
