// The page's solving: a worker of its own, so that a solve never holds
// the page's thread, and a count's cancel (which ends the counting worker)
// never ends a solve. A solve asked while one runs replaces it: the
// module cannot be stopped midway, so its worker is ended and the next
// solve starts another, as after a failure; otherwise the worker is kept
// between solves.

const SOLVING_SCRIPT = workerScript(SOLVING_WORKER_SOURCE);
const SOLVER_STOPPED = 'решатель остановился с ошибкой';

function createSolving() {
  let worker = null;
  let running = null; // settles the solve that runs, if one does

  function end() {
    worker.terminate();
    worker = null;
  }

  // Settles with {answer} (the module's answer or its failure), {thrown}
  // (the words of what broke in the worker), or {replaced} once a later
  // solve ends this one.
  // `bytes`: a file's, where its encoding was detected (see fileText).
  function solved(name, text, kind, bytes) {
    if (running) {
      end();
      running({ replaced: true });
    }
    worker = worker || new Worker(SOLVING_SCRIPT);
    return new Promise((resolve) => {
      running = (result) => {
        running = null;
        resolve(result);
      };
      worker.onmessage = (event) => {
        if (event.data.thrown !== undefined) {
          end(); // a module that threw may be left broken: the next solve starts afresh
        }
        running(event.data);
      };
      worker.onerror = (event) => {
        event.preventDefault(); // shown by the panel, not left to the console
        end();
        running({ thrown: event.message || SOLVER_STOPPED });
      };
      worker.postMessage({ name, text, kind, bytes });
    });
  }

  return { solved };
}
