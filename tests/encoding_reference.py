#!/usr/bin/env python3
"""Checks letterfreq's count in each encoding against Python's own codecs.

For each encoding, texts of all 256 bytes, of Russian text and of random
bytes are counted by `letterfreq -e NAME -f json` and by Python: the text
decoded (UTF-8 with errors="replace", which puts one U+FFFD for each maximal
ill-formed subsequence), a leading BOM dropped, and the letters counted by
code point. Text-mode rules come first, on the bytes, as the program has
them: CR LF is one LF, and 0x1A ends the text.

Usage: tests/encoding_reference.py PROGRAM [RUNNER]
"""
import json
import pathlib
import random
import subprocess
import sys
import tempfile

CODECS = {"cp1251": "cp1251", "utf-8": "utf-8", "koi8-r": "koi8_r", "cp866": "cp866",
          "iso-8859-5": "iso8859_5", "mac-cyrillic": "mac_cyrillic"}
LETTERS = "абвгдежзийклмнопрстуфхцчшщъыьэюя" "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ" "ёЁ"
RUSSIAN = ("Съешь же ещё этих мягких французских булок, да выпей же чаю.\r\n"
           "ЭХ, ЧУЖАК! ОБЩИЙ СЪЁМ ЦЕН ШЛЯП (ЮФТЬ) — ВДРЫЗГ!\r\nЁлка, ёжик, «Щука»\n")


def text_mode(data):
    data = data.split(b"\x1a", 1)[0]
    return data.replace(b"\r\n", b"\n")


def expected(data, codec):
    text = text_mode(data).decode(codec, "replace")
    if codec == "utf-8" and text.startswith("\ufeff"):
        text = text[1:]
    return len(text), [text.count(letter) for letter in LETTERS]


def main():
    program = str(pathlib.Path(sys.argv[1]).resolve())
    runner = sys.argv[2:]  # wine, for the Windows build
    rng = random.Random(4)
    work = pathlib.Path(tempfile.mkdtemp())
    samples = {
        "all bytes": bytes(b for b in range(256) if b != 0x1A) + b"\x1a\xe0",
        "bytes backwards": bytes(range(255, -1, -1)),
    }
    for number in range(20):
        samples[f"random {number}"] = bytes(rng.choice(b"\xd0\xd1\x80\x8f\xb0\xbf\r\n a\xef\xbb\xbf\xe2\xf0")
                                            if rng.random() < 0.7 else rng.randrange(256)
                                            for _ in range(rng.randrange(1, 3000)))
    failures = 0
    checked = 0
    for name, codec in CODECS.items():
        cases = dict(samples)
        cases["Russian"] = RUSSIAN.encode(codec, "replace")
        if codec == "utf-8":
            cases["Russian after a BOM"] = b"\xef\xbb\xbf" + cases["Russian"]
        files = []
        for number, (case, data) in enumerate(cases.items()):
            path = work / f"{name}-{number}.txt"
            path.write_bytes(data)
            files.append((case, path, data))
        # Names relative to the folder, which Wine maps as well as Linux.
        out = subprocess.run(runner + [program, "-e", name, "-f", "json"] + [p.name for _, p, _ in files],
                             capture_output=True, text=True, encoding="utf-8", cwd=work)
        got = json.loads(out.stdout)["files"]
        for (case, path, data), entry in zip(files, got):
            checked += 1
            characters, letters = expected(data, codec)
            counts = {row["letter"]: row["count"] for row in entry["letters"]}
            program_letters = [counts[letter] for letter in LETTERS]
            if entry["characters"] != characters or program_letters != letters:
                failures += 1
                print(f"{name}, {case}: characters {entry['characters']} (Python {characters})")
                for letter, a, b in zip(LETTERS, program_letters, letters):
                    if a != b:
                        print(f"  {letter}: {a} (Python {b})")
    print(f"{checked - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
