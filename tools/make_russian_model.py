#!/usr/bin/env python3
"""Writes the letter-pair table of the encoding detector's Russian model.

Counts the pairs of adjacent letters, both cases folded, in Russian text
(by default the Russian manual pages of Debian's manpages-ru, which the
accuracy corpus of bench/detection_accuracy.py does not use), and prints
a C++ array of log2 probabilities of each second letter after each first,
smoothed, scaled by 16 and rounded, to paste into text/russian_language.h
(kRussianPairs).

Usage: tools/make_russian_model.py [DIR_OR_FILE]...
"""
import gzip
import math
import pathlib
import sys

LETTERS = "абвгдежзийклмнопрстуфхцчшщъыьэюяё"


def texts(paths):
    for root in paths:
        root = pathlib.Path(root)
        files = [root] if root.is_file() else sorted(p for p in root.rglob("*") if p.is_file())
        for path in files:
            opener = gzip.open if path.suffix == ".gz" else open
            with opener(path, "rb") as f:
                text = f.read().decode("utf-8", "replace")
            # troff requests and comments are not prose
            yield "\n".join(l for l in text.splitlines() if not l.startswith((".", "'")))


def main():
    paths = sys.argv[1:] or ["/usr/share/man/ru"]
    index = {c: i for i, c in enumerate(LETTERS)}
    pairs = [[0] * 33 for _ in range(33)]
    total = 0
    for text in texts(paths):
        previous = None
        for c in text.lower():
            current = index.get(c)
            if previous is not None and current is not None:
                pairs[previous][current] += 1
                total += 1
            previous = current
    print(f"// {total} letter pairs", file=sys.stderr)
    rows = []
    for first in range(33):
        row_total = sum(pairs[first]) + 33 * 0.5
        row = [round(16 * math.log2((pairs[first][second] + 0.5) / row_total)) for second in range(33)]
        rows.append("    {" + ", ".join(str(v) for v in row) + "},  // " + LETTERS[first])
    print("\n".join(rows))


if __name__ == "__main__":
    main()
