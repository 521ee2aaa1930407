// The page's solving worker: the module (loaded in front of this) solves
// a ciphertext off the page's thread, which a solve of 20,000 letters
// would otherwise hold for as long as it takes.
'use strict';

const solver = createLetterfreq();

// {name, text, kind, bytes} comes back as {answer} (the module's answer or its
// failure), or as {thrown} with the words of what the module threw.
self.onmessage = async (event) => {
  const { name, text, kind, bytes } = event.data;
  try {
    const module = await solver;
    self.postMessage({ answer: module.solved(name, text, kind, bytes) });
  } catch (error) {
    self.postMessage({ thrown: (error && error.message) || String(error) });
  }
};
