#!/usr/bin/env python3
"""How often letterfreq's --encoding=auto, uchardet and `enca -L ru` name the
encoding of short Russian texts right.

The corpus: snippets of 16 to 4096 bytes cut from Debian's fortunes-ru (prose,
verse, jokes, some technical talk), a quarter of them in capitals, each
written in the six encodings. A snippet whose bytes are the same in two of
them is dropped: nothing can tell those apart. The detector's model was made
from other text (tools/make_russian_model.py).

Usage: bench/detection_accuracy.py [LETTERFREQ] [SNIPPETS_PER_SIZE]
Needs fortunes-ru; uchardet and enca are measured where installed.
"""
import collections
import json
import os
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile

ENCODINGS = ["cp1251", "utf-8", "koi8-r", "cp866", "iso-8859-5", "mac-cyrillic"]
PYTHON_CODECS = {"cp1251": "cp1251", "utf-8": "utf-8", "koi8-r": "koi8_r", "cp866": "cp866",
                 "iso-8859-5": "iso8859_5", "mac-cyrillic": "mac_cyrillic"}
SIZES = [16, 32, 64, 128, 256, 1024, 4096]
# What the other tools call each encoding.
ALIASES = {
    "windows-1251": "cp1251", "cp1251": "cp1251", "koi8-r": "koi8-r", "ibm866": "cp866",
    "cp866": "cp866", "iso-8859-5": "iso-8859-5", "iso8859-5": "iso-8859-5",
    "mac-cyrillic": "mac-cyrillic", "maccyrillic": "mac-cyrillic", "x-mac-cyrillic": "mac-cyrillic",
    "utf-8": "utf-8", "utf8": "utf-8",
}


def corpus_text():
    root = pathlib.Path("/usr/share/games/fortunes/ru")
    pieces = []
    for path in sorted(root.iterdir()):
        if path.suffix in (".dat", ".u8") or path.is_symlink() or not path.is_file():
            continue
        pieces.append(path.read_bytes().decode("utf-8", "replace"))
    text = "\n".join(pieces).replace("\n%\n", "\n")
    # Only what all six encodings can write: Russian, ASCII and a space.
    allowed = set(chr(c) for c in range(0x20, 0x7F)) | set("\n") | set(
        "абвгдежзийклмнопрстуфхцчшщъыьэюяёАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯЁ")
    return "".join(c if c in allowed else " " for c in text)


def snippets(text, size, count, rng):
    found = []
    while len(found) < count:
        start = rng.randrange(0, len(text) - size)
        piece = text[start:start + size]
        if sum(1 for c in piece if "а" <= c.lower() <= "я" or c in "ёЁ") < size // 4:
            continue
        if rng.random() < 0.25:
            piece = piece.upper()
        found.append(piece)
    return found


def tool_answers(command, files, parse):
    answers = {}
    for path in files:
        try:
            out = subprocess.run(command + [str(path)], capture_output=True, text=True).stdout
        except OSError:
            return None
        answers[path] = parse(out)
    return answers


def main():
    letterfreq = sys.argv[1] if len(sys.argv) > 1 else "build/default/letterfreq"
    per_size = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    rng = random.Random(2026)
    text = corpus_text()
    work = pathlib.Path(tempfile.mkdtemp(prefix="letterfreq-detection-"))
    cases = []  # (path, size, encoding)
    for size in SIZES:
        for number, piece in enumerate(snippets(text, size, per_size, rng)):
            forms = {e: piece.encode(PYTHON_CODECS[e]) for e in ENCODINGS}
            if len(set(forms.values())) < len(forms):
                continue
            for encoding, data in forms.items():
                path = work / f"{size}-{number}-{encoding}.txt"
                path.write_bytes(data)
                cases.append((path, size, encoding))
    files = [c[0] for c in cases]

    results = {}
    answers = {}
    for start in range(0, len(files), 500):
        batch = files[start:start + 500]
        out = subprocess.run([letterfreq, "--format=json"] + [str(p) for p in batch],
                             capture_output=True, text=True).stdout
        for entry in json.loads(out)["files"]:
            answers[pathlib.Path(entry["file"])] = entry["encoding"]
    results["letterfreq"] = answers
    if shutil.which("uchardet"):
        results["uchardet"] = tool_answers(
            ["uchardet"], files, lambda out: ALIASES.get(out.strip().lower(), out.strip().lower()))
    if shutil.which("enca"):
        results["enca -L ru"] = tool_answers(
            ["enca", "-L", "ru", "-i"], files,
            lambda out: ALIASES.get(out.strip().lower(), out.strip().lower()))

    print(f"{len(cases)} files: {len(cases) // len(ENCODINGS)} snippets in {len(ENCODINGS)} encodings")
    for tool, got in results.items():
        if got is None:
            continue
        by_size = collections.defaultdict(lambda: [0, 0])
        by_encoding = collections.defaultdict(lambda: [0, 0])
        for path, size, encoding in cases:
            right = got.get(path) == encoding
            for table, key in ((by_size, size), (by_encoding, encoding)):
                table[key][0] += right
                table[key][1] += 1
        total = sum(v[0] for v in by_size.values()) / len(cases)
        print(f"\n{tool}: {100 * total:.2f}% overall")
        print("  by size:     " + "  ".join(f"{s}: {100 * r / n:.1f}%" for s, (r, n) in sorted(by_size.items())))
        print("  by encoding: " + "  ".join(f"{e}: {100 * r / n:.1f}%" for e, (r, n) in by_encoding.items()))
        if tool == "letterfreq" and os.environ.get("SHOW_MISSES"):
            for path, size, encoding in cases:
                if got.get(path) != encoding:
                    print(f"  missed: {encoding} taken for {got.get(path)}: "
                          f"{path.read_bytes().decode(PYTHON_CODECS[encoding])[:120]!r}")
    if not os.environ.get("SHOW_MISSES"):
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
