// Saving a chart: the SVG that the page shows, made to stand alone (its
// namespace, the colours and fonts it is shown in written into each
// element, on the page's background), and a PNG drawn from that same SVG at
// twice its size (what only points at a cell, data-unsaved, left out). Each
// file is named after the counted file.

const SAVED_STYLES = ['fill', 'fill-opacity', 'stroke', 'stroke-width', 'font-family',
                      'font-size', 'font-weight', 'stop-color', 'stop-opacity', 'visibility'];
const PNG_SCALE = 2;
const SAVED_MARGIN = 12;

function saveBlob(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

// A saved file's name, within the 255 bytes a file system allows, with
// room for the browser's " (1)" and the kind and extension.
const SAVED_STEM_BYTES = 200;

// "sample.txt" gives "sample"; a name with no extension stays as it is;
// a long one is cut.
function savedName(name, kind, extension) {
  let stem = name.replace(/\.[^./\\]*$/, '') || name;
  const encoder = new TextEncoder();
  while (encoder.encode(stem).length > SAVED_STEM_BYTES) {
    stem = [...stem].slice(0, -1).join('');
  }
  return `${stem}-${kind}.${extension}`;
}

// The drawing as a standalone SVG document, as it looks on the page now.
function standaloneSvg(drawing) {
  const copy = drawing.cloneNode(true);
  copy.setAttribute('xmlns', SVG);
  copy.removeAttribute('tabindex');
  copy.removeAttribute('class');
  const shown = [drawing, ...drawing.querySelectorAll('*')];
  const copied = [copy, ...copy.querySelectorAll('*')];
  shown.forEach((element, i) => {
    const style = getComputedStyle(element);
    copied[i].setAttribute('style', SAVED_STYLES.map(
      (property) => `${property}:${style.getPropertyValue(property)}`).join(';'));
    copied[i].removeAttribute('class');
  });
  copy.querySelectorAll('[data-unsaved]').forEach((element) => element.remove());
  // A margin all round, which the page gives the drawing, on its background.
  const [, , inner, innerHeight] = drawing.getAttribute('viewBox').split(' ').map(Number);
  const [width, height] = [inner + 2 * SAVED_MARGIN, innerHeight + 2 * SAVED_MARGIN];
  copy.setAttribute('viewBox', `${-SAVED_MARGIN} ${-SAVED_MARGIN} ${width} ${height}`);
  copy.setAttribute('width', width);
  copy.setAttribute('height', height);
  const background = svg('rect', { x: -SAVED_MARGIN, y: -SAVED_MARGIN, width, height,
                                   fill: getComputedStyle(document.body).backgroundColor });
  copy.prepend(background);
  return { text: new XMLSerializer().serializeToString(copy), width, height };
}

async function pngOf({ text: source, width, height }) {
  const image = new Image();
  image.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(source)}`;
  await image.decode();
  const canvas = document.createElement('canvas');
  canvas.width = width * PNG_SCALE;
  canvas.height = height * PNG_SCALE;
  const context = canvas.getContext('2d');
  context.scale(PNG_SCALE, PNG_SCALE);
  context.drawImage(image, 0, 0, width, height);
  return new Promise((resolve, reject) => {
    canvas.toBlob((png) => (png ? resolve(png) : reject(new Error('canvas.toBlob'))), 'image/png');
  });
}

// The two buttons under a chart; `title` names the chart for a screen reader.
function saveControls(drawing, fileName, kind, title) {
  const controls = document.createElement('div');
  controls.className = 'chart-save';
  const button = (format, save) => {
    const element = text('button', `Сохранить ${format}`,
                         { type: 'button', 'aria-label': `Сохранить ${format}: ${title}`,
                           'data-save': format.toLowerCase() });
    element.addEventListener('click', save);
    return element;
  };
  controls.append(
    button('SVG', () => {
      const { text: source } = standaloneSvg(drawing);
      saveBlob(new Blob([source], { type: 'image/svg+xml' }), savedName(fileName, kind, 'svg'));
    }),
    button('PNG', () => {
      pngOf(standaloneSvg(drawing)).then((png) => {
        saveBlob(png, savedName(fileName, kind, 'png'));
      }).catch((error) => {
        $('status').textContent = `${savedName(fileName, kind, 'png')}: ${error.message || error}`;
      });
    }));
  return controls;
}
