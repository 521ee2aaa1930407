// The page's counting: one worker, kept between counts, counts the files
// one after another and reports each; a count that is cancelled, or
// replaced by another, ends it.

const WORKER_SCRIPT = URL.createObjectURL(new Blob([WORKER_SOURCE],
                                                   { type: 'text/javascript' }));

// `report` has progress(done, total), counted(index, {document, detected,
// seconds}), failed(index, failure) and done().
function createCounting(report) {
  let worker = null;
  let running = false;
  let largestMemory = 0; // of the worker's module, for the tests

  function stop() {
    if (worker) {
      worker.terminate();
      worker = null;
    }
    running = false;
  }

  function start(files, words) {
    if (running) {
      stop();
    }
    worker = worker || new Worker(WORKER_SCRIPT);
    running = true;
    const total = files.reduce((sum, file) => sum + file.size, 0);
    let before = 0; // the bytes of the files done
    report.progress(0, total);
    worker.onmessage = (event) => {
      const message = event.data;
      if (message.type === 'progress') {
        largestMemory = Math.max(largestMemory, message.memory);
        report.progress(before + message.read, total);
      } else if (message.type === 'counted' || message.type === 'failed') {
        before += files[message.index].size;
        if (message.type === 'counted') {
          report.counted(message.index, message.result);
        } else {
          report.failed(message.index, message.failure);
        }
      } else if (message.type === 'done') {
        running = false;
        report.done();
      }
    };
    worker.postMessage({ files, words });
  }

  return { start, stop, largestMemory: () => largestMemory };
}
