// The 33 × 33 letter pairs as a heat map: drawn at its own size (so that
// its letters stay readable on a phone, in a box that scrolls sideways),
// with a scale of its counts, and each cell's count shown in a caption on
// hover, on a tap, and from the keyboard (one roving cell: the arrows move
// it). Every number shown is one of the module's counts.

const HEAT_HINT = 'Число пары — под указателем, по касанию или стрелками на карте.';
const HEAT_CELL = 20;
const HEAT_EDGE = 22; // the room for the letters along the top and the left
const HEAT_TITLE_HEIGHT = 24;
const HEAT_SCALE_HEIGHT = 44;
const HEAT_SCALE_WIDTH = 240;
const HEAT_KEYS = { ArrowLeft: [0, -1], ArrowRight: [0, 1], ArrowUp: [-1, 0], ArrowDown: [1, 0],
                    Home: [0, -Infinity], End: [0, Infinity] };

// A count's shade: the square root, so that rare pairs still show.
const heatShade = (count, largest) => Math.sqrt(count / largest);

// The scale below the cells: a strip from none to the largest count, with
// the largest count and the count of a real pair near the strip's middle.
function drawHeatScale(drawing, counts, largest, top) {
  const gradient = svg('linearGradient', { id: 'heat-scale-shades' });
  gradient.append(svg('stop', { offset: 0, class: 'heat-stop', 'stop-opacity': 0 }),
                  svg('stop', { offset: 1, class: 'heat-stop', 'stop-opacity': 1 }));
  const defs = svg('defs', {});
  defs.append(gradient);
  drawing.append(defs);
  const left = HEAT_EDGE;
  drawing.append(svg('rect', { x: left, y: top, width: HEAT_SCALE_WIDTH, height: 12,
                               fill: 'url(#heat-scale-shades)', class: 'heat-strip' }));
  const present = counts.flat().filter((count) => count > 0).sort((a, b) => a - b);
  const middle = present.reduce((best, count) => (
    Math.abs(heatShade(count, largest) - 0.5) < Math.abs(heatShade(best, largest) - 0.5)
      ? count : best), largest);
  const ticks = [0, largest];
  if (middle !== largest && middle !== 0) {
    ticks.splice(1, 0, middle);
  }
  for (const count of ticks) {
    const x = left + heatShade(count, largest) * HEAT_SCALE_WIDTH;
    drawing.append(svg('line', { x1: x, x2: x, y1: top, y2: top + 16, class: 'axis' }));
    const label = svg('text', { x, y: top + 30, class: 'label',
                                'text-anchor': count === 0 ? 'start' : count === largest ? 'end' : 'middle' });
    label.textContent = String(count);
    drawing.append(label);
  }
}

function drawHeatMap({ letters, counts }, name) {
  const title = `${name}: ${PAIRS_TITLE}`;
  const largest = Math.max(1, ...counts.flat());
  const side = HEAT_EDGE + letters.length * HEAT_CELL;
  const width = side + 4;
  const height = HEAT_TITLE_HEIGHT + side + HEAT_SCALE_HEIGHT;
  const figure = document.createElement('figure');
  figure.className = 'heat';
  const box = document.createElement('div');
  box.className = 'heat-box';
  const drawing = svg('svg', { viewBox: `0 0 ${width} ${height}`, width, height, role: 'img',
                               'aria-label': title, tabindex: 0, class: 'chart-drawing' });
  const heading = svg('text', { x: 0, y: 16, class: 'title' });
  heading.textContent = title;
  drawing.append(heading);
  const grid = svg('g', { transform: `translate(0 ${HEAT_TITLE_HEIGHT})` });
  letters.forEach((letter, i) => {
    const across = svg('text', { x: HEAT_EDGE + i * HEAT_CELL + HEAT_CELL / 2, y: 15,
                                 class: 'label', 'text-anchor': 'middle' });
    across.textContent = letter;
    const down = svg('text', { x: 3, y: HEAT_EDGE + i * HEAT_CELL + 15, class: 'label' });
    down.textContent = letter;
    grid.append(across, down);
  });
  counts.forEach((row, first) => row.forEach((count, second) => {
    if (count === 0) {
      return;
    }
    const cell = svg('rect', { x: HEAT_EDGE + second * HEAT_CELL, y: HEAT_EDGE + first * HEAT_CELL,
                               width: HEAT_CELL - 1, height: HEAT_CELL - 1, class: 'bar',
                               'fill-opacity': heatShade(count, largest).toFixed(3) });
    const tip = svg('title', {});
    tip.textContent = `${letters[first]}${letters[second]}: ${count}`;
    cell.append(tip);
    grid.append(cell);
  }));
  const marker = svg('rect', { width: HEAT_CELL - 1, height: HEAT_CELL - 1, class: 'heat-marker',
                               visibility: 'hidden', 'data-unsaved': '' });
  grid.append(marker);
  drawing.append(grid);
  drawHeatScale(drawing, counts, largest, HEAT_TITLE_HEIGHT + side + 8);
  box.append(drawing);
  const value = text('p', HEAT_HINT, { class: 'heat-value', 'aria-live': 'polite' });
  figure.append(box, value, text('figcaption', PAIRS_TITLE), saveControls(drawing, name, 'pairs', title));

  let at = null; // [first, second], the cell shown
  function show(first, second) {
    at = [first, second];
    marker.setAttribute('x', HEAT_EDGE + second * HEAT_CELL);
    marker.setAttribute('y', HEAT_EDGE + first * HEAT_CELL);
    marker.setAttribute('visibility', 'visible');
    value.textContent = `${letters[first]}${letters[second]}: ${counts[first][second]}`;
  }
  function cellAt(event) {
    const bounds = drawing.getBoundingClientRect();
    const scale = bounds.width / width || 1;
    const second = Math.floor(((event.clientX - bounds.left) / scale - HEAT_EDGE) / HEAT_CELL);
    const first = Math.floor(((event.clientY - bounds.top) / scale - HEAT_TITLE_HEIGHT - HEAT_EDGE)
                             / HEAT_CELL);
    const inside = (i) => i >= 0 && i < letters.length;
    return inside(first) && inside(second) ? [first, second] : null;
  }
  const pointed = (event) => {
    const cell = cellAt(event);
    if (cell) {
      show(...cell);
    }
  };
  drawing.addEventListener('pointermove', pointed);
  drawing.addEventListener('pointerdown', pointed);
  drawing.addEventListener('focus', () => show(...(at || [0, 0])));
  drawing.addEventListener('keydown', (event) => {
    const step = HEAT_KEYS[event.key];
    if (!step) {
      return;
    }
    event.preventDefault();
    const [first, second] = at || [0, 0];
    const within = (i) => Math.min(letters.length - 1, Math.max(0, i));
    show(within(first + step[0]), within(second + step[1]));
    // On a phone the map scrolls in its box: the cell the keys moved to stays in view.
    marker.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  });
  return figure;
}
