// The page's drawing: the sections that the module hands over, each with
// its tables, bars (page_bars.js), figures and heat map (page_heatmap.js),
// made into elements. It computes nothing of the counts: every word and
// number is the module's.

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
    layout.append(drawTable(drawn.caption, drawn.headings, drawn.rows),
                  drawChart(drawn.chart, drawn.rows, title));
    section.append(layout);
  }
  if (figures.length > 0) {
    section.append(text('p', figures.map((f) => `${f.label}: ${f.value}.`).join(' '),
                        { class: 'figures' }));
  }
  if (heat) {
    section.append(drawHeatMap(heat, title));
  }
  return section;
}

// A failure as the command line words one: "WHAT: reason".
function failureText({ what, reason }) {
  return `${what}: ${reason}`;
}
