// The page's drawing: the sections that the module hands over, each with
// its tables, bars (SVG), figures and heat map, made into elements. It
// computes nothing of the counts: every word and number is the module's.

const SVG = 'http://www.w3.org/2000/svg';
const PAIRS_TITLE = 'Пары букв: первая по вертикали, вторая по горизонтали';
const REFERENCE_LEGEND = ' (синим — текст, оранжевым — русский язык)';

const $ = (id) => document.getElementById(id);

function text(tag, content, attributes = {}) {
  const element = document.createElement(tag);
  element.textContent = content;
  for (const [name, value] of Object.entries(attributes)) {
    element.setAttribute(name, value);
  }
  return element;
}

function svg(tag, attributes) {
  const element = document.createElementNS(SVG, tag);
  for (const [name, value] of Object.entries(attributes)) {
    element.setAttribute(name, value);
  }
  return element;
}

// In a box that scrolls sideways on its own, should a narrow screen not
// hold all its columns.
function drawTable(caption, headings, rows) {
  const box = document.createElement('div');
  box.className = 'table-box';
  const element = document.createElement('table');
  box.append(element);
  element.append(text('caption', caption));
  const head = element.createTHead().insertRow();
  for (const name of headings) {
    head.append(text('th', name, { scope: 'col' }));
  }
  const body = element.createTBody();
  for (const row of rows) {
    const line = body.insertRow();
    row.forEach((value, i) => line.append(text(i === 0 ? 'th' : 'td', value,
                                               i === 0 ? { scope: 'row' } : {})));
  }
  return box;
}

// Horizontal bars, to scale with the largest; the reference beside each.
function drawChart({ title, bars }) {
  const rowHeight = 14;
  const labelWidth = 34;
  const width = 320;
  const largest = Math.max(1e-9, ...bars.map((b) => Math.max(b.share, b.reference || 0)));
  const compared = bars.some((b) => b.reference !== undefined);
  const figure = document.createElement('figure');
  figure.className = 'chart';
  const drawing = svg('svg', { viewBox: `0 0 ${width} ${bars.length * rowHeight + 4}`,
                               role: 'img', 'aria-label': title });
  const scale = (width - labelWidth) / largest;
  bars.forEach((bar, i) => {
    const y = i * rowHeight + 2;
    const label = svg('text', { x: 0, y: y + rowHeight - 3, class: 'label' });
    label.textContent = bar.label;
    drawing.append(label);
    const height = bar.reference === undefined ? rowHeight - 3 : (rowHeight - 3) / 2;
    drawing.append(svg('rect', { x: labelWidth, y, width: bar.share * scale, height,
                                 class: 'bar' }));
    if (bar.reference !== undefined) {
      drawing.append(svg('rect', { x: labelWidth, y: y + height, width: bar.reference * scale,
                                   height, class: 'reference' }));
    }
  });
  figure.append(drawing);
  figure.append(text('figcaption', title + (compared ? REFERENCE_LEGEND : '')));
  return figure;
}

// The 33 × 33 letter pairs: the first letter down, the second across.
function drawHeatMap({ letters, counts }) {
  const largest = Math.max(1, ...counts.flat());
  const cell = 10;
  const edge = 12;
  const size = edge + letters.length * cell;
  const figure = document.createElement('figure');
  figure.className = 'heat';
  const drawing = svg('svg', { viewBox: `0 0 ${size} ${size}`, role: 'img',
                               'aria-label': PAIRS_TITLE });
  letters.forEach((letter, i) => {
    const across = svg('text', { x: edge + i * cell + 2, y: 9, class: 'label' });
    across.textContent = letter;
    const down = svg('text', { x: 1, y: edge + i * cell + 8, class: 'label' });
    down.textContent = letter;
    drawing.append(across, down);
  });
  counts.forEach((row, first) => row.forEach((count, second) => {
    if (count === 0) {
      return;
    }
    const rect = svg('rect', { x: edge + second * cell, y: edge + first * cell,
                               width: cell - 1, height: cell - 1, class: 'bar',
                               'fill-opacity': Math.sqrt(count / largest).toFixed(3) });
    const title = svg('title', {});
    title.textContent = `${letters[first]}${letters[second]}: ${count}`;
    rect.append(title);
    drawing.append(rect);
  }));
  figure.append(drawing);
  figure.append(text('figcaption', PAIRS_TITLE));
  return figure;
}

function drawSection({ title, about, tables, figures, heat }) {
  const section = document.createElement('section');
  section.className = 'file';
  section.append(text('h3', title));
  if (about) {
    section.append(text('p', about));
  }
  for (const drawn of tables) {
    const layout = document.createElement('div');
    layout.className = 'layout';
    layout.append(drawTable(drawn.caption, drawn.headings, drawn.rows), drawChart(drawn.chart));
    section.append(layout);
  }
  if (figures.length > 0) {
    section.append(text('p', figures.map((f) => `${f.label}: ${f.value}.`).join(' '),
                        { class: 'figures' }));
  }
  if (heat) {
    section.append(drawHeatMap(heat));
  }
  return section;
}

// A failure as the command line words one: "WHAT: reason".
function failureText({ what, reason }) {
  return `${what}: ${reason}`;
}
