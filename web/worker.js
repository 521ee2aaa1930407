// The page's counting worker: the module (bundled in front of this) counts
// each file as it is read, a MiB at a time, so that a file of any size is
// never held; the page stays free while it runs, and stops it to cancel.
'use strict';

const READ_AHEAD = 1 << 20; // the reads' one buffer (see bench/README.md)
const PROGRESS_EVERY_MS = 100;
const counter = createLetterfreq();

// The module's reads of one file, through its stream into one buffer that
// is used again for each read (a reader that brings its own buffer), so
// that reading leaves no garbage behind; -1 once the browser cannot read
// it, with its words for why in module.readError.
function readerOf(module, file) {
  const reader = file.stream().getReader({ mode: 'byob' });
  let buffer = new ArrayBuffer(READ_AHEAD);
  let chunk = new Uint8Array(0);
  let at = 0;
  let ended = false;
  return async (pointer, size) => {
    if (at >= chunk.length) {
      if (ended) {
        return 0;
      }
      try {
        const { done, value } = await reader.read(new Uint8Array(buffer, 0, buffer.byteLength));
        if (done) {
          ended = true;
          return 0;
        }
        chunk = value;
        buffer = value.buffer;
        at = 0;
      } catch (error) {
        module.readError = error.message || String(error);
        return -1;
      }
    }
    const count = Math.min(size, chunk.length - at);
    module.HEAPU8.set(chunk.subarray(at, at + count), pointer);
    at += count;
    return count;
  };
}

// {file, name, words}: the file, counted under `name`, the name it has in
// the page's list; `words`, the command line's words for what is counted
// (--encoding). It comes back as its documents (letters, pairs, triples),
// or its failure; what the module throws comes back as a failure too,
// `thrown`, so that the page never waits on a count that has stopped.
self.onmessage = async (event) => {
  const { file, name, words } = event.data;
  try {
    const module = await counter;
    module.readInto = readerOf(module, file);
    let shown = 0;
    module.onProgress = (read, size) => {
      const now = Date.now();
      if (now - shown >= PROGRESS_EVERY_MS) {
        shown = now;
        // The module's memory too: a test watches that it stays flat.
        self.postMessage({ type: 'progress', read, size, memory: module.HEAPU8.length });
      }
    };
    const started = performance.now();
    const result = await module.count(name, file.size, words);
    const seconds = (performance.now() - started) / 1000;
    if (result.failure) {
      self.postMessage({ type: 'failed', failure: result.failure });
    } else {
      self.postMessage({ type: 'counted',
                         result: { documents: result.documents, detected: result.detected,
                                   encoding: result.encoding, decoder: result.decoder, seconds } });
    }
  } catch (error) {
    self.postMessage({ type: 'failed', thrown: true,
                       failure: { what: name, reason: (error && error.message) || String(error) } });
  }
};
