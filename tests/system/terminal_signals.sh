#!/bin/sh
# A resize of the terminal, or a return from Ctrl-Z, while the dialogue
# writes a long table to it: the line editor hears them only while it waits
# for a key, so that the table is written whole and the status is 0 (the
# signal once interrupted the write, and the dialogue ended with
# "standard output: Interrupted system call").
set -u
program=$1
[ "${LETTERFREQ_EDITS_LINES:-0}" = 1 ] || { echo "skipped: built without libedit"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
PYTHONPATH=$(cd "$(dirname "$0")/.." && pwd) python3 - "$program" "$work" <<'EOF_PY'
import random, signal, sys, time
from pty_session import PtySession
program, work = sys.argv[1], sys.argv[2]
letters = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"
random.seed(7)
with open(f"{work}/text.txt", "wb") as text:  # most of the 35,937 triples
    text.write("".join(random.choice(letters) for _ in range(300000)).encode("cp1251"))
failed = False
for number in (signal.SIGWINCH, signal.SIGCONT):
    with open(f"{work}/err", "wb") as err:
        session = PtySession(program, ["-n", "3"], env={"LC_ALL": "C.UTF-8"}, cwd=work,
                             stderr=err)
        session.read("Введите".encode(), seconds=30)
        session.write(b"text.txt\r")
        # The terminal is read slowly, so that the program waits in its
        # writes, and each write may meet a signal.
        shown = b""
        for _ in range(200):
            session.process.send_signal(number)
            time.sleep(0.005)
            shown += session.some(1024) or b""
        shown += session.read("Для выхода".encode(), seconds=30)
        status = session.finish(seconds=30)
    errors = open(f"{work}/err", "rb").read()
    if status != 0 or errors or "Для выхода".encode() not in shown:
        print(f"{number.name}: status {status}, errors {errors!r}, the table cut:"
              f" {shown[-200:].decode(errors='replace')!r}")
        failed = True
sys.exit(1 if failed else 0)
EOF_PY
