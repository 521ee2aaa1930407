// The page's counting: one worker, kept between files, counts one file at
// a time and reports it; a cancel ends the worker, and so does a worker
// that breaks (reported as the file's failure), and the next file starts
// another.

const WORKER_SCRIPT = workerScript(WORKER_SOURCE);
const COUNTER_STOPPED = 'подсчёт остановился с ошибкой';

// `report` has progress(read, size), counted({documents, detected,
// encoding, decoder, seconds}) and failed(failure).
function createCounting(report) {
  let worker = null;
  let largestMemory = 0; // of the worker's module, for the tests
  let reads = 0; // the files handed to the worker, each one read, for the tests

  function stop() {
    if (worker) {
      worker.terminate();
      worker = null;
    }
  }

  // The file's documents are named `name`, the name it has in the list.
  function count(file, name, words) {
    worker = worker || new Worker(WORKER_SCRIPT);
    ++reads;
    report.progress(0, file.size);
    worker.onmessage = (event) => {
      const message = event.data;
      if (message.type === 'progress') {
        largestMemory = Math.max(largestMemory, message.memory);
        report.progress(message.read, file.size);
      } else if (message.type === 'counted') {
        report.counted(message.result);
      } else if (message.type === 'failed') {
        if (message.thrown) {
          stop(); // a module that threw may be left broken: the next file starts afresh
        }
        report.failed(message.failure);
      }
    };
    worker.onerror = (event) => {
      event.preventDefault(); // shown in the list, not left to the console
      stop();
      report.failed({ what: name, reason: event.message || COUNTER_STOPPED });
    };
    worker.postMessage({ file, name, words });
  }

  return { count, stop, largestMemory: () => largestMemory, reads: () => reads };
}
