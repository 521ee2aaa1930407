#!/bin/sh
# A 16 MB Vigenère ciphertext solved and deciphered under an address-space
# limit far below its size: the key comes from a sample of its start and
# the plaintext streams out, whole and right, with nothing of it held. A
# start without a letter in any encoding (whose encoding no byte tells) is
# held no longer than a sample either, and refused there, endless or not.
set -u
program=$1
command -v python3 >/dev/null || { echo "skipped: no python3"; exit 77; }
. "$(dirname "$0")/../limited_memory.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
python3 - "$work" <<'PYTHON'
import sys
ALPHABET = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"
line = ("Длинный текст читается по частям, и каждая часть расшифровывается тем же "
        "ключом, что найден по началу: памяти нужно столько же, сколько для одной части.\n")
plain = (line * (16_000_000 // len(line.encode()) + 1)).encode()[:16_000_000].decode("utf-8", "ignore")
key = [ALPHABET.index(c) for c in "память"]
out, place = [], 0
for c in plain:
    lower = c.lower()
    if lower in ALPHABET:
        letter = ALPHABET[(ALPHABET.index(lower) + key[place % len(key)]) % 33]
        place += 1
        out.append(letter.upper() if c != lower else letter)
    else:
        out.append(c)
open(sys.argv[1] + "/plain.txt", "w", encoding="utf-8").write(plain)
open(sys.argv[1] + "/cipher.txt", "w", encoding="utf-8").write("".join(out))
PYTHON
(ulimit -v 24000 && "$program" --solve -f json "$work/cipher.txt" >"$work/out.json" 2>"$work/err")
status=$?
if [ $status != 0 ]; then
    echo "status $status: $(cat "$work/err")"
    exit 1
fi
python3 - "$work" <<'PYTHON'
import json, sys
entry = json.load(open(sys.argv[1] + "/out.json", encoding="utf-8"))["files"][0]
plain = open(sys.argv[1] + "/plain.txt", encoding="utf-8").read()
if (entry["cipher"], entry["key"]) != ("vigenere", "память"):
    sys.exit(f"key: {entry['cipher']} {entry['key']}")
if entry["plaintext"] != plain:
    sys.exit("the plaintext differs")
PYTHON
for input in "file" "endless"; do
    if [ "$input" = file ]; then
        head -c 64000000 /dev/zero | tr '\0' 'a' >"$work/ascii.txt"
        (ulimit -v 24000 && "$program" --solve "$work/ascii.txt" >"$work/out" 2>"$work/err")
    else
        (ulimit -v 24000 && yes | timeout 60 "$program" --solve - >"$work/out" 2>"$work/err")
    fi
    status=$?
    if [ $status != 1 ] || ! grep -q ": no Russian letters in the first 4 MiB to solve from$" "$work/err"; then
        echo "64 MB of ASCII ($input): status $status: $(cat "$work/err")"
        exit 1
    fi
done
