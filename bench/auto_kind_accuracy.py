#!/usr/bin/env python3
"""How often `letterfreq --solve` without a kind names the cipher of short
Russian texts right, and gives back their plaintext.

The corpus: pieces of 20 to 500 letters, each from the start of a word, cut
from the Russian plaintexts of tests/fixtures and tools/make_cipher_fixtures.py
and a text written for this benchmark (none of them what the solver's model
was made from: tools/make_cipher_model.py), each enciphered with a random
key of each kind, in either alphabet (the 32 letters leave ё as it is).
A piece counts as right in kind when the answer names its kind, and in
plaintext when the answer's plaintext is the piece.

Usage: bench/auto_kind_accuracy.py [LETTERFREQ] [PIECES_PER_CELL]
"""
import collections
import concurrent.futures
import json
import math
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tools"))
import make_cipher_fixtures  # noqa: E402  (its plaintexts)

FULL = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"
WITHOUT_YO = FULL.replace("ё", "")
SIZES = [20, 40, 60, 100, 200, 500]
KINDS = ["caesar", "affine", "vigenere 2", "vigenere 3", "vigenere 5", "substitution"]

WRITTEN = (
    "Зимой в нашем посёлке темнеет рано, и после школы мы с братом катались с горы за "
    "старой водокачкой до тех пор, пока не загорались окна. Мать звала нас ужинать, но мы "
    "делали вид, что не слышим, и съезжали ещё раз, и ещё. Потом отец выходил на крыльцо, "
    "молча стоял, и этого хватало: санки сразу оказывались в сарае, а валенки на печи. "
    "Утром снег скрипел под ногами так громко, что казалось, его слышно на другом конце "
    "улицы. Почтальонша приносила газеты и письма от бабушки, которая жила в городе и "
    "каждый раз спрашивала, хорошо ли мы учимся и не забываем ли кормить собаку. Собака, "
    "рыжая и лохматая, не любила мороз и весь день лежала у двери, ожидая, когда её "
    "пустят в дом. Весной лёд на реке трескался с таким шумом, будто кто-то стрелял из "
    "ружья, и всё село выходило на берег смотреть, как плывут огромные серые льдины.\n")


def corpus_text():
    plain = (ROOT / "tests" / "fixtures" / "cipher_plain.txt").read_text(encoding="utf-8")
    return "\n".join([plain, make_cipher_fixtures.VIGENERE, make_cipher_fixtures.SUBSTITUTION,
                      WRITTEN])


def is_letter(c):
    return c.lower() in FULL


def pieces(text, letters, count, rng):
    """Pieces from the start of a word up to the end of its `letters`-th letter."""
    starts = [i for i in range(len(text)) if is_letter(text[i]) and (i == 0 or not is_letter(text[i - 1]))]
    found = []
    while len(found) < count:
        at = rng.choice(starts)
        seen = 0
        for end in range(at, len(text)):
            seen += is_letter(text[end])
            if seen == letters:
                found.append(text[at:end + 1])
                break
    return found


def mapped(text, alphabet, maps):
    """Each letter of the alphabet through the map of its place in the period."""
    return make_cipher_fixtures.mapped(
        text, lambda place, i: alphabet[maps[place % len(maps)][i]], alphabet)


def random_maps(kind, rng):
    alphabet = rng.choice([FULL, WITHOUT_YO]) if kind != "substitution" else FULL
    n = len(alphabet)
    if kind == "caesar":
        shift = rng.randrange(1, n)
        return alphabet, [[(p + shift) % n for p in range(n)]]
    if kind == "affine":
        a = rng.choice([a for a in range(2, n) if math.gcd(a, n) == 1])
        b = rng.randrange(n)
        return alphabet, [[(a * p + b) % n for p in range(n)]]
    if kind.startswith("vigenere"):
        length = int(kind.split()[1])
        while True:  # a word of that many letters that repeats no shorter one
            word = [rng.randrange(n) for _ in range(length)]
            if len(set(word)) > 1:
                break
        return alphabet, [[(p + k) % n for p in range(n)] for k in word]
    cipher_of = list(range(n))
    rng.shuffle(cipher_of)
    return alphabet, [cipher_of]


def answer(letterfreq, path):
    out = subprocess.run([letterfreq, "--solve", "-f", "json", str(path)],
                         capture_output=True, text=True).stdout
    try:
        return json.loads(out)["files"][0]
    except (ValueError, KeyError, IndexError):
        return {}


def main():
    letterfreq = sys.argv[1] if len(sys.argv) > 1 else "build/default/letterfreq"
    per_cell = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    rng = random.Random(2026)
    text = corpus_text()
    work = pathlib.Path(tempfile.mkdtemp(prefix="letterfreq-auto-kind-"))
    cases = []  # (path, kind, size, plaintext)
    for size in SIZES:
        for kind in KINDS:
            for number, piece in enumerate(pieces(text, size, per_cell, rng)):
                alphabet, maps = random_maps(kind, rng)
                path = work / f"{size}-{kind.replace(' ', '')}-{number}.txt"
                path.write_text(mapped(piece, alphabet, maps), encoding="utf-8")
                cases.append((path, kind, size, piece))
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        answers = list(pool.map(lambda case: answer(letterfreq, case[0]), cases))

    kind_right = collections.defaultdict(int)
    text_right = collections.defaultdict(int)
    total = collections.defaultdict(int)
    for (path, kind, size, piece), got in zip(cases, answers):
        cell = (kind, size)
        total[cell] += 1
        kind_right[cell] += got.get("cipher") == kind.split()[0]
        text_right[cell] += got.get("plaintext") == piece
    print(f"{len(cases)} texts, {per_cell} of each kind and length: right kind / right plaintext, %")
    print("| kind | " + " | ".join(f"{s} letters" for s in SIZES) + " |")
    print("|---|" + "---|" * len(SIZES))
    for kind in KINDS:
        cells = [(kind, s) for s in SIZES]
        print(f"| {kind} | " + " | ".join(
            f"{100 * kind_right[c] / total[c]:.0f} / {100 * text_right[c] / total[c]:.0f}"
            for c in cells) + " |")
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
