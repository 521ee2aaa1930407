// The cipher panel: the module's solver (in its worker) on the pasted
// text or on a file counted (read in the encoding that its count found),
// its answer beside the ciphertext, and the text deciphered again by the
// module as a person edits the key. The module solves and deciphers; the
// panel only draws.

// A file's first bytes only: the solver reads no more than 20,000 letters,
// and a page holds a text of this size with ease.
const CIPHER_FILE_LIMIT = 1 << 20;
const PASTED_TEXT = 'вставленный текст';
const LETTERS_CAPTION = 'Буквы по частоте, доля среди букв, %: шифровки и русского языка '
  + '(по модели решателя), чтобы сопоставить их';
const LETTERS_HEADINGS = ['№', 'Шифровка', '%', 'Русский', '%'];

// The first CIPHER_FILE_LIMIT bytes of a file as text, a character cut at
// the end left out, read by the text-mode rules (the module's cipherText)
// as --solve reads a file, in the encoding chosen or detected. An encoding
// that the count detected is told again as --solve tells a ciphertext's,
// by what a cipher keeps: the count judges by how Russian the letters
// look, which a cipher hides. Its bytes go to the solver too, which may
// read them in another encoding whose case is all that differs
// (`answer.decoder`).
async function fileText(module, file, decoder, detected) {
  let first;
  try {
    first = new Uint8Array(await file.slice(0, CIPHER_FILE_LIMIT).arrayBuffer());
  } catch (error) { // in the count's words
    throw new Error(module.readFailure(String(error.message || error)));
  }
  const cut = file.size > CIPHER_FILE_LIMIT;
  const read = module.cipherText(first, detected ? '' : decoder);
  const text = new TextDecoder(read.decoder).decode(read.bytes, { stream: cut });
  return { text, cut, decoder: read.decoder, bytes: detected ? read.bytes : undefined };
}

// The letters of the text by frequency beside Russian's, row by row.
function drawLetters({ cipher, russian }) {
  const rows = russian.map((r, i) => {
    const c = cipher[i] || { letter: '', share: '' };
    return [String(i + 1), c.letter, c.share, r.letter, r.share];
  });
  return drawTable(LETTERS_CAPTION, LETTERS_HEADINGS, rows);
}

// The panel's state for the tests: solving, solved or refused.
const setCipherState = (state) => {
  $('cipher').dataset.state = state;
};

// `sources()` gives the files counted so far: [{name, file, decoder, detected}].
function createCipherPanel(module, sources) {
  let ciphertext = '';
  let asked = 0; // the solves asked: only the last one's answer is shown
  const solving = createSolving();
  const editor = createKeyEditor(decipherAgain);

  // The files in the choice of text, after each count, each by its name in
  // the list (no two alike), so that a choice stays on its file when one
  // before it is removed, and comes back to it when all are counted again
  // (while they wait, the pasted text stands in). A file removed is
  // forgotten, so that a later one of its name is not chosen unasked.
  let chosen = '';
  $('cipher-source').addEventListener('change', () => { chosen = $('cipher-source').value; });
  function forget(names) {
    if (names.includes(chosen)) {
      chosen = '';
    }
  }
  function refresh() {
    const select = $('cipher-source');
    select.replaceChildren(text('option', PASTED_TEXT, { value: '' }));
    sources().forEach(({ name }) => select.append(text('option', name, { value: name })));
    select.value = [...select.options].some((option) => option.value === chosen) ? chosen : '';
  }

  async function chosenText() {
    const picked = $('cipher-source').value;
    if (picked === '') {
      // As much of a pasted text as of a file, in characters: each edit of
      // the key deciphers all of it again.
      // Read by the text-mode rules as its count reads it: nothing after a
      // 0x1A.
      const pasted = $('pasted').value;
      const cut = pasted.length > CIPHER_FILE_LIMIT;
      const end = cut && /[\uD800-\uDBFF]/.test(pasted[CIPHER_FILE_LIMIT - 1])
        ? CIPHER_FILE_LIMIT - 1 : CIPHER_FILE_LIMIT;
      const given = cut ? pasted.slice(0, end) : pasted;
      const read = module.cipherText(new TextEncoder().encode(given), 'utf-8');
      return { name: PASTED_TEXT, text: new TextDecoder('utf-8').decode(read.bytes),
        cut: cut && !given.includes('\x1a'), pasted: true };
    }
    const { name, file, decoder, detected } = sources().find((source) => source.name === picked);
    return { name, ...(await fileText(module, file, decoder, detected)) };
  }

  function showFound(described, edited) {
    $('cipher-found').textContent =
      `${$('cipher-answer').dataset.title}, ключ ${described}${edited ? ' (изменён вами)' : ''}.`;
  }

  // `read`: how a file was read ({decoder, cut}), or that the text was
  // pasted ({cut, pasted}).
  function show(answer, given, read) {
    ciphertext = given;
    $('ciphertext').value = given;
    $('cipher-answer').dataset.kind = answer.kind;
    $('cipher-answer').dataset.title = answer.kindTitle;
    showFound(answer.described, false);
    $('cipher-sureness').textContent = answer.sureness;
    editor.show(answer);
    editor.mark([], false);
    $('cipher-key-status').textContent = '';
    $('plaintext').value = answer.plaintext;
    $('cipher-letters').replaceChildren(drawLetters(answer.letters));
    $('cipher-answer').hidden = false;
    $('cipher-status').textContent = [
      read.decoder ? `Файл прочитан в кодировке ${read.decoder}.` : '',
      read.cut && read.pasted ? `Решена его первая часть: ${CIPHER_FILE_LIMIT} символов.` : '',
      read.cut && !read.pasted ? `Решена его первая часть: ${CIPHER_FILE_LIMIT / 2 ** 20} МиБ.` : '',
    ].join(' ').trim();
  }

  function refuse(message) {
    $('cipher-answer').hidden = true;
    $('cipher-status').textContent = message;
    setCipherState('refused');
  }

  // Refused in the words of the text's name, as the module's failures.
  const refuseThrown = (words) => refuse(`${$('cipher-source').selectedOptions[0].text}: ${words}`);

  async function solve() {
    const ask = ++asked;
    setCipherState('solving');
    $('cipher-status').textContent = 'Ищу ключ…';
    try {
      const { name, text: given, ...read } = await chosenText();
      if (ask !== asked) {
        return;
      }
      const { answer, thrown } = await solving.solved(name, given, $('cipher-kind').value,
        read.bytes);
      if (ask !== asked) {
        return;
      }
      if (thrown !== undefined) {
        refuseThrown(thrown);
      } else if (answer.failure) {
        refuse(failureText(answer.failure));
      } else if (answer.decoder && answer.decoder !== read.decoder) {
        const again = new TextDecoder(answer.decoder).decode(read.bytes, { stream: read.cut });
        show(answer, again, { ...read, decoder: answer.decoder });
        setCipherState('solved');
      } else {
        show(answer, given, read);
        setCipherState('solved');
      }
    } catch (error) {
      if (ask === asked) {
        refuseThrown(error.message || error);
      }
    }
  }

  // On each edit of the key: the module deciphers the text with it, or
  // says why it is no key.
  function decipherAgain() {
    const result = module.deciphered(editor.kind(), editor.key(), ciphertext);
    if (result.failure) {
      editor.mark([], true);
      $('cipher-key-status').textContent = failureText(result.failure);
      return;
    }
    editor.mark(result.doubled, false);
    $('cipher-key-status').textContent = result.doubled.length > 0
      ? 'Одна открытая буква стоит за несколькими буквами шифра (они отмечены).' : '';
    showFound(result.described, true);
    $('plaintext').value = result.plaintext;
  }

  $('solve').addEventListener('click', solve);
  return { refresh, forget };
}
