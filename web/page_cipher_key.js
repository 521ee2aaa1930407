// The cipher panel's key as fields that a person edits, one letter or
// number at a time: the alphabet and the shift, a and b, or the key word;
// for a substitution each of the 33 cipher letters with its plain letter.
// It reads the fields back as the key that the module's deciphered()
// takes, and judges nothing of them: the module does.

const ALPHABETS = [['33', '33 буквы, с ё'], ['32', '32 буквы, без ё']];

function field(id, labelText, input) {
  const label = text('label', labelText, { for: id });
  input.id = id;
  const wrapper = document.createElement('span');
  wrapper.className = 'key-field';
  wrapper.append(label, input);
  return wrapper;
}

function numberInput(value, max) {
  const input = document.createElement('input');
  Object.assign(input, { type: 'number', min: 0, max, step: 1, value });
  input.inputMode = 'numeric';
  return input;
}

function alphabetSelect(size) {
  const select = document.createElement('select');
  for (const [value, title] of ALPHABETS) {
    select.append(text('option', title, { value }));
  }
  select.value = String(size);
  return select;
}

// `changed()` is called on each edit.
function createKeyEditor(changed) {
  const fields = $('cipher-key-fields');
  let kind = null;
  let plainInputs = [];

  function simpleFields(key) {
    const n = key.alphabet;
    const parts = [field('key-alphabet', 'Алфавит', alphabetSelect(n))];
    if (kind === 'caesar') {
      parts.push(field('key-shift', 'Сдвиг', numberInput(key.shift, n - 1)));
    } else if (kind === 'affine') {
      parts.push(field('key-a', 'a', numberInput(key.a, n - 1)),
                 field('key-b', 'b', numberInput(key.b, n - 1)));
    } else {
      const word = document.createElement('input');
      Object.assign(word, { type: 'text', value: key.word, spellcheck: false });
      word.setAttribute('autocomplete', 'off');
      parts.push(field('key-word', 'Ключевое слово', word));
    }
    return parts;
  }

  // One field per cipher letter: the letter, and under it its plain one.
  function letterFields(key, cipherLetters) {
    const plain = [...key.plain];
    plainInputs = [...cipherLetters].map((letter, i) => {
      const input = document.createElement('input');
      Object.assign(input, { type: 'text', value: plain[i], maxLength: 1, spellcheck: false });
      input.setAttribute('autocomplete', 'off');
      input.setAttribute('aria-label', `Буква шифра «${letter}»: открытая буква`);
      input.dataset.cipher = letter;
      // Typing over the letter replaces it.
      input.addEventListener('focus', () => input.select());
      return input;
    });
    return plainInputs.map((input) => {
      const pair = document.createElement('label');
      pair.className = 'key-letter';
      pair.append(text('span', input.dataset.cipher, { 'aria-hidden': 'true' }), input);
      return pair;
    });
  }

  // `answer`: the module's solved() answer.
  function show(answer) {
    kind = answer.kind;
    plainInputs = [];
    fields.className = kind === 'substitution' ? 'key-fields key-letters' : 'key-fields';
    fields.replaceChildren(...(kind === 'substitution'
      ? letterFields(answer.key, answer.cipherLetters) : simpleFields(answer.key)));
    for (const input of fields.querySelectorAll('input, select')) {
      input.addEventListener('input', changed);
    }
  }

  const numberOf = (id) => $(id).valueAsNumber;

  // The key as deciphered() takes it; an empty field is a letter missing,
  // which the module names.
  function key() {
    if (kind === 'substitution') {
      return { plain: plainInputs.map((input) => input.value || '?').join('') };
    }
    const alphabet = Number($('key-alphabet').value);
    if (kind === 'caesar') {
      return { alphabet, shift: numberOf('key-shift') };
    }
    if (kind === 'affine') {
      return { alphabet, a: numberOf('key-a'), b: numberOf('key-b') };
    }
    return { alphabet, word: $('key-word').value };
  }

  // The cipher letters that share a plain letter, and a key that is none.
  function mark(doubled, refused) {
    const shared = new Set(doubled);
    plainInputs.forEach((input, i) => input.setAttribute('aria-invalid', String(shared.has(i))));
    for (const input of fields.querySelectorAll('input:not([data-cipher])')) {
      input.setAttribute('aria-invalid', String(refused));
    }
  }

  return { show, key, mark, kind: () => kind };
}
