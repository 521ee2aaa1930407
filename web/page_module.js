// The module on the page and in its workers, from the one copy of its
// source that the page holds (MODULE_SOURCE, see bundle_worker.py), so
// that the model in it is downloaded once. A worker's Blob takes the
// module's Blob as a part, which the browser need not copy: from file:// a
// worker may not load another Blob itself.

const MODULE = new Blob([MODULE_SOURCE], { type: 'text/javascript' });
const MODULE_SCRIPT = URL.createObjectURL(MODULE);

// A worker's script: the module, then `source`.
const workerScript = (source) => URL.createObjectURL(new Blob([MODULE, '\n', source],
                                                               { type: 'text/javascript' }));

// The module, once its script has run on the page.
function loadModule() {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = MODULE_SCRIPT;
    script.onload = () => resolve(createLetterfreq());
    script.onerror = () => reject(new Error('модуль не загрузился'));
    document.head.append(script);
  });
}
