// The status bar, fixed to the foot of the window at every width: the file
// being counted, how much of it is read, how fast, and its cancel button.

const megabytes = (bytes) => (bytes / 1e6).toFixed(bytes < 1e7 ? 1 : 0);

function createStatusBar() {
  let started = 0;
  // The page's foot kept clear of the bar, however high it wraps.
  const bar = $('progress-area');
  new ResizeObserver(() => {
    document.body.style.paddingBottom = bar.hidden ? '' : `calc(${bar.offsetHeight}px + 1rem)`;
  }).observe(bar);

  function start(name) {
    started = performance.now();
    $('progress-file').textContent = name;
    // Told once to a screen reader; the bar's figures, changing ten times a
    // second, are not read out.
    $('status').textContent = `Считается файл ${name}.`;
    $('progress-area').hidden = false;
  }

  function progress(read, size) {
    $('progress').value = size > 0 ? read / size : 0;
    const seconds = (performance.now() - started) / 1000;
    const speed = seconds > 0.05 ? `, ${megabytes(read / seconds)} МБ/с` : '';
    $('progress-label').textContent = `${megabytes(read)} из ${megabytes(size)} МБ${speed}`;
  }

  function hide() {
    $('progress-area').hidden = true;
  }

  return { start, progress, hide };
}
