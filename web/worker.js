// The page's counting worker: the module (bundled in front of this) counts
// each file as it is read, a few MiB at a time, so that a file of any size
// is never held; the page stays free while it runs, and stops it to cancel.
'use strict';

const READ_AHEAD = 4 << 20; // bytes taken from the File at a time (see bench/README.md)
const PROGRESS_EVERY_MS = 100;
const counter = createLetterfreq();

function withString(module, text, use) {
  const size = module.lengthBytesUTF8(text) + 1;
  const pointer = module._malloc(size);
  module.stringToUTF8(text, pointer, size);
  try {
    return use(pointer);
  } finally {
    module._free(pointer);
  }
}

// The module's reads of one file: -1 once the browser cannot read it.
function readerOf(module, file) {
  const reader = new FileReaderSync();
  let offset = 0;
  let buffer = new Uint8Array(0);
  let at = 0;
  return (pointer, size) => {
    if (at >= buffer.length) {
      if (offset >= file.size) {
        return 0;
      }
      try {
        buffer = new Uint8Array(reader.readAsArrayBuffer(file.slice(offset, offset + READ_AHEAD)));
      } catch (error) {
        return -1;
      }
      offset += buffer.length;
      at = 0;
      if (buffer.length === 0) {
        return 0;
      }
    }
    const count = Math.min(size, buffer.length - at);
    module.HEAPU8.set(buffer.subarray(at, at + count), pointer);
    at += count;
    return count;
  };
}

self.onmessage = async (event) => {
  const { files, encoding, ngrams } = event.data;
  const module = await counter;
  for (let index = 0; index < files.length; ++index) {
    const file = files[index];
    module.readInto = readerOf(module, file);
    let shown = 0;
    module.onProgress = (read, size) => {
      const now = Date.now();
      if (now - shown >= PROGRESS_EVERY_MS) {
        shown = now;
        // The module's memory too: a test watches that it stays flat.
        self.postMessage({ type: 'progress', index, read, size, memory: module.HEAPU8.length });
      }
    };
    const started = performance.now();
    const result = withString(module, file.name, (name) =>
      module.UTF8ToString(module._letterfreq_count(name, file.size, encoding, ngrams)));
    const seconds = (performance.now() - started) / 1000;
    if (result.startsWith('!')) {
      self.postMessage({ type: 'failed', index, reason: result.slice(1) });
    } else {
      self.postMessage({ type: 'counted', index, detected: result[0] === 'D',
                         document: result.slice(1), seconds });
    }
  }
  self.postMessage({ type: 'done' });
};
