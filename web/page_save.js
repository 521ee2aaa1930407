// Saving a chart: the SVG that the page shows, made to stand alone (its
// namespace, the colours and fonts it is shown in written into each
// element, on the page's background), and a PNG drawn from that same SVG at
// twice its size (what only points at a cell, data-unsaved, left out). Each
// file is named after the counted file; a title too long for the drawing
// is cut, and kept whole in its <title>.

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

// The most of `letters` that `fits` takes, kept about an ellipsis in
// their middle, or all of them.
function cutInMiddle(letters, fits) {
  const kept = (count) => (count >= letters.length ? letters.join('')
    : [...letters.slice(0, Math.ceil(count / 2)), '…',
       ...letters.slice(letters.length - Math.floor(count / 2))].join(''));
  let [fitting, over] = [0, letters.length]; // kept(fitting) fits, or it is the least
  if (fits(kept(over))) {
    return kept(over);
  }
  while (over - fitting > 1) {
    const middle = Math.floor((fitting + over) / 2);
    [fitting, over] = fits(kept(middle)) ? [middle, over] : [fitting, middle];
  }
  return kept(fitting);
}

// `words` within `room` units of `font`: the file's `name` in them cut
// in its middle, so that what the chart shows stays whole, or else all the
// words cut.
function fittedWords(words, name, font, room) {
  const context = document.createElement('canvas').getContext('2d');
  context.font = font;
  const fits = (line) => context.measureText(line).width <= room;
  const rest = words.startsWith(name) ? words.slice(name.length) : null;
  if (rest !== null && fits(`…${rest}`)) {
    return cutInMiddle([...name], (shortened) => fits(shortened + rest)) + rest;
  }
  return cutInMiddle([...words], fits);
}

// The saved drawing's title within its width, the whole of it in the
// drawing's <title>, which a viewer shows as its name.
function fitTitle(shown, copy, name, width) {
  const style = getComputedStyle(shown);
  const font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
  const words = shown.textContent;
  copy.textContent = fittedWords(words, name, font, width - Number(shown.getAttribute('x')));
  const whole = svg('title', {});
  whole.textContent = words;
  return whole;
}

// The drawing of the file `name` as a standalone SVG document, as it
// looks on the page now.
function standaloneSvg(drawing, name) {
  const copy = drawing.cloneNode(true);
  copy.setAttribute('xmlns', SVG);
  copy.removeAttribute('tabindex');
  copy.removeAttribute('class');
  const shown = [drawing, ...drawing.querySelectorAll('*')];
  const copied = [copy, ...copy.querySelectorAll('*')];
  const titled = shown.indexOf(drawing.querySelector('text.title'));
  shown.forEach((element, i) => {
    const style = getComputedStyle(element);
    copied[i].setAttribute('style', SAVED_STYLES.map(
      (property) => `${property}:${style.getPropertyValue(property)}`).join(';'));
    copied[i].removeAttribute('class');
  });
  copy.querySelectorAll('[data-unsaved]').forEach((element) => element.remove());
  // A margin all round, which the page gives the drawing, on its background.
  const [, , inner, innerHeight] = drawing.getAttribute('viewBox').split(' ').map(Number);
  if (titled >= 0) {
    copy.prepend(fitTitle(shown[titled], copied[titled], name, inner));
  }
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
      const { text: source } = standaloneSvg(drawing, fileName);
      saveBlob(new Blob([source], { type: 'image/svg+xml' }), savedName(fileName, kind, 'svg'));
    }),
    button('PNG', () => {
      pngOf(standaloneSvg(drawing, fileName)).then((png) => {
        saveBlob(png, savedName(fileName, kind, 'png'));
      }).catch((error) => {
        // The browser's reason is in English and for a developer: the console's.
        console.error(error);
        $('status').textContent = `${savedName(fileName, kind, 'png')}: не удалось нарисовать PNG`;
      });
    }));
  return controls;
}
