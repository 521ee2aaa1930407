#!/usr/bin/env python3
"""Writes analysis/russian_ngrams.bin, the Russian model of the cipher solver.

Sources, and no others: the Russian text of four Debian packages,
fortunes-ru, manpages-ru, gimp-help-ru and libreoffice-help-ru, unpacked
with `apt-get download` and `dpkg-deb -x` into one folder per package:

    mkdir /tmp/m && cd /tmp/m && apt-get download fortunes-ru manpages-ru \
        gimp-help-ru libreoffice-help-ru && for d in *.deb; do
        dpkg-deb -x "$d" "${d%%_*}"; done
    tools/make_cipher_model.py /tmp/m/*/ > analysis/russian_ngrams.bin

With --text first, it writes the Russian lines it would read, as they are,
instead: the benchmark's texts come from other packages that way.

With --shares first, it writes count/russian_ngram_counts.bin instead, the
reference of `--compare -n 2|3`: the count of each pair, then of each
triple, of letters inside the words (as the program counts n-grams: no
n-gram runs across a break), every count 4 bytes little-endian, in the
program's folded order а..я then ё (count/ngram_counts.h), the first
letter most significant: 33^2 + 33^3 counts, 148,104 bytes.

What is read: HTML without its tags, scripts and styles (entities decoded);
manual pages without troff requests and escapes; the fortunes without
their .dat indexes; gzipped files unpacked; a line whose Latin letters
outnumber its Cyrillic ones is dropped as not Russian. Letters are folded
to lower case; every run of other characters is one word break.

The tables, one after another, every entry one byte:
  with word breaks, 34 symbols (the 33 letters, then the break at 33):
      1-grams (34), 2-grams (34^2), 3-grams (34^3), 4-grams (34^4)
  letters only, 33 symbols (the words run together):
      1-grams (33), 2-grams (33^2), 3-grams (33^3), 4-grams (33^4)
  2,599,810 bytes in all. The letters are in alphabet order, а б в г д е
  ё ж ... я (ё after е, not last as in text/letters.h); an n-gram's index
  has its first symbol most significant. Each byte is the cost of the
  n-gram, -log2 of its joint probability times 8, rounded, at most 255.

Smoothing: a seen n-gram has its share of the n-grams counted; an unseen
one (n > 1) is estimated from the shorter ones as a Markov chain would,
p(a..z) = 0.4 p(a..y) p(b..z) / p(b..y) (a "stupid backoff"), and an
unseen letter has half a count. Costs above 255 (below 2^-31.9) are 255.
"""
import collections
import gzip
import html
import math
import pathlib
import re
import sys

ALPHABET = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"
FOLDED = "абвгдежзийклмнопрстуфхцчшщъыьэюяё"  # the program's order, ё last
FOLDED_INDEX = {letter: i for i, letter in enumerate(FOLDED)}
BREAK = " "
SKIPPED_SUFFIXES = {".dat", ".png", ".jpg", ".gif", ".svg", ".css", ".js", ".woff", ".woff2",
                    ".ttf", ".eot", ".ods", ".xml", ".u8"}
SCALE = 8
BACKOFF = 0.4

TAGS = re.compile(r"<(script|style)\b.*?</\1>|<[^>]*>", re.S | re.I)
TROFF_ESCAPES = re.compile(r"\\(f\[[^]]*\]|f\(..|f.|\(..|\[[^]]*\]|s[+-]?\d|.)")
CYRILLIC = re.compile(r"[а-яёА-ЯЁ]")
LATIN = re.compile(r"[A-Za-z]")
NOT_LETTERS = re.compile(f"[^{ALPHABET}]+")


def read_text(path):
    raw = path.read_bytes()
    if path.suffix == ".gz":
        raw = gzip.decompress(raw)
        path = path.with_suffix("")
    if b"\0" in raw:
        return ""
    text = raw.decode("utf-8", "replace")
    if path.suffix in (".html", ".htm"):
        return html.unescape(TAGS.sub(" ", text))
    if "/man/" in str(path):
        lines = (l for l in text.splitlines() if not l.startswith((".", "'")))
        return TROFF_ESCAPES.sub(" ", "\n".join(lines))
    return text


def russian_lines(text):
    for line in text.splitlines():
        cyrillic = len(CYRILLIC.findall(line))
        if cyrillic and cyrillic >= len(LATIN.findall(line)):
            yield line


def lines_of(root):
    for path in sorted(p for p in pathlib.Path(root).rglob("*") if p.is_file()):
        if path.suffix.lower() not in SKIPPED_SUFFIXES and "/doc/" not in str(path):
            yield from russian_lines(read_text(path))


def corpus_of(roots):
    """The text of the packages as one string of words, one break between."""
    words = []
    for root in roots:
        before = len(words)
        for line in lines_of(root):
            words.extend(w for w in NOT_LETTERS.split(line.lower()) if w)
        print(f"{root}: {len(words) - before} words", file=sys.stderr)
    return BREAK + BREAK.join(words) + BREAK


def probabilities(text, symbols):
    """Each table's smoothed probabilities, n = 1..4, by n-gram index."""
    size = len(symbols)
    index = {s: i for i, s in enumerate(symbols)}
    tables = []
    for n in range(1, 5):
        counts = collections.Counter(text[i:i + n] for i in range(len(text) - n + 1))
        # Two breaks never meet in the text: such n-grams keep the floor.
        total = sum(counts.values())
        seen = {}
        for gram, count in counts.items():
            code = 0
            for s in gram:
                code = code * size + index[s]
            seen[code] = count / total
        if n == 1:
            table = [seen.get(i, 0.5 / total) for i in range(size)]
        else:
            shorter = tables[-1]
            inner = tables[-2] if n > 2 else None
            span = size ** (n - 1)
            table = [0.0] * (size ** n)
            for code in range(size ** n):
                p = seen.get(code)
                if p is None:
                    head, tail = code // size, code % span
                    middle = inner[tail // size] if inner else 1.0
                    p = BACKOFF * shorter[head] * shorter[tail] / middle
                table[code] = p
        tables.append(table)
    return tables


def costs(table):
    return bytes(min(255, round(-math.log2(p) * SCALE)) if p > 0 else 255 for p in table)


def word_ngram_counts(words):
    """The counts of the pairs, then the triples, inside the words, by folded index."""
    out = bytearray()
    for n in (2, 3):
        counts = [0] * len(FOLDED) ** n
        for word in words.split(BREAK):
            for i in range(len(word) - n + 1):
                code = 0
                for letter in word[i:i + n]:
                    code = code * len(FOLDED) + FOLDED_INDEX[letter]
                counts[code] += 1
        print(f"{n}-grams: {sum(counts)}", file=sys.stderr)
        for count in counts:
            out += count.to_bytes(4, "little")  # OverflowError past 32 bits: none near
    return out


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: tools/make_cipher_model.py [--text|--shares] PACKAGE_DIR... > FILE")
    if sys.argv[1] == "--text":
        for root in sys.argv[2:]:
            for line in lines_of(root):
                print(line.strip())
        return
    if sys.argv[1] == "--shares":
        sys.stdout.buffer.write(word_ngram_counts(corpus_of(sys.argv[2:])))
        return
    words = corpus_of(sys.argv[1:])
    letters = words.replace(BREAK, "")
    print(f"{len(letters)} letters, {words.count(BREAK) - 1} words", file=sys.stderr)
    out = bytearray()
    for text, symbols in ((words, ALPHABET + BREAK), (letters, ALPHABET)):
        for table in probabilities(text, symbols):
            out += costs(table)
    sys.stdout.buffer.write(out)
    print(f"{len(out)} bytes", file=sys.stderr)


if __name__ == "__main__":
    main()
