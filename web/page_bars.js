// A table's bars as SVG, horizontal and to scale with the largest, the
// reference beside each where the text is compared; titled, with the axis
// named and its end marked, so that the drawing says what it shows when it
// is saved. The axis's number is the module's, from the table's rows.

const BAR_ROW = 16;
const BAR_LABEL_WIDTH = 34;
const BAR_WIDTH = 320;
const BAR_TOP = 22; // the title's room
const BAR_AXIS = 20; // the axis's room below the bars, and then a line for each of its words
const BAR_LINE = 15;
const SHARE_COLUMN = 2;
const REFERENCE_COLUMN = 3;

// The file name's part of each chart's saved name, by the length of its
// labels (letters, bigrams, trigrams) and whether it is compared.
const BAR_KINDS = [['letters', 'comparison'], ['bigrams', 'bigram-comparison'],
                   ['trigrams', 'trigram-comparison']];

function barKind(bars, compared) {
  const length = bars.length > 0 ? [...bars[0].label].length : 1;
  return BAR_KINDS[Math.min(length, BAR_KINDS.length) - 1][compared ? 1 : 0];
}

// The bar that reaches furthest, and the share as the table writes it.
function furthest(bars, rows) {
  let best = { value: 0, text: '0' };
  bars.forEach((bar, i) => {
    if (bar.share > best.value) {
      best = { value: bar.share, text: rows[i][SHARE_COLUMN] };
    }
    if (bar.reference !== undefined && bar.reference > best.value) {
      best = { value: bar.reference, text: rows[i][REFERENCE_COLUMN] };
    }
  });
  return best;
}

function drawAxis(drawing, end, scale, top, words) {
  const right = BAR_LABEL_WIDTH + end.value * scale;
  drawing.append(svg('line', { x1: BAR_LABEL_WIDTH, x2: BAR_WIDTH, y1: top, y2: top,
                               class: 'axis' }));
  for (const [x, words, anchor] of [[BAR_LABEL_WIDTH, '0', 'start'], [right, end.text, 'end']]) {
    drawing.append(svg('line', { x1: x, x2: x, y1: top, y2: top + 4, class: 'axis' }));
    const tick = svg('text', { x, y: top + 15, class: 'label', 'text-anchor': anchor });
    tick.textContent = words;
    drawing.append(tick);
  }
  words.forEach((line, i) => {
    const label = svg('text', { x: BAR_WIDTH, y: top + BAR_AXIS + 10 + i * BAR_LINE,
                                class: 'label', 'text-anchor': 'end' });
    label.textContent = line;
    drawing.append(label);
  });
}

// `chart` is the module's {title, bars}; `rows` the table's, the bars' order.
function drawChart({ title, bars }, rows, name) {
  const compared = bars.some((b) => b.reference !== undefined);
  const end = furthest(bars, rows);
  const axisWords = compared ? [title, REFERENCE_LEGEND.trim()] : [title];
  const height = BAR_TOP + bars.length * BAR_ROW + BAR_AXIS + axisWords.length * BAR_LINE + 4;
  const figure = document.createElement('figure');
  figure.className = 'chart';
  const heading = `${name}: ${title}`;
  const drawing = svg('svg', { viewBox: `0 0 ${BAR_WIDTH} ${height}`, width: BAR_WIDTH, height,
                               role: 'img', 'aria-label': heading, class: 'chart-drawing' });
  const top = svg('text', { x: 0, y: 14, class: 'title' });
  top.textContent = heading;
  drawing.append(top);
  const scale = (BAR_WIDTH - BAR_LABEL_WIDTH) / Math.max(1e-9, end.value);
  bars.forEach((bar, i) => {
    const y = BAR_TOP + i * BAR_ROW;
    const label = svg('text', { x: 0, y: y + BAR_ROW - 3, class: 'label' });
    label.textContent = bar.label;
    drawing.append(label);
    const barHeight = compared ? (BAR_ROW - 3) / 2 : BAR_ROW - 3;
    drawing.append(svg('rect', { x: BAR_LABEL_WIDTH, y, width: bar.share * scale,
                                 height: barHeight, class: 'bar' }));
    if (compared) {
      drawing.append(svg('rect', { x: BAR_LABEL_WIDTH, y: y + barHeight,
                                   width: bar.reference * scale, height: barHeight,
                                   class: 'reference' }));
    }
  });
  drawAxis(drawing, end, scale, BAR_TOP + bars.length * BAR_ROW + 2, axisWords);
  figure.append(drawing);
  figure.append(text('figcaption', title + (compared ? REFERENCE_LEGEND : '')));
  figure.append(saveControls(drawing, name, barKind(bars, compared), heading));
  return figure;
}
