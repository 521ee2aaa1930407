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
python3 - "$program" "$work" <<'EOF_PY'
import os, pty, random, select, signal, subprocess, sys, time
program, work = sys.argv[1], sys.argv[2]
letters = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"
random.seed(7)
with open(f"{work}/text.txt", "wb") as text:  # most of the 35,937 triples
    text.write("".join(random.choice(letters) for _ in range(300000)).encode("cp1251"))
failed = False
for number in (signal.SIGWINCH, signal.SIGCONT):
    master, slave = pty.openpty()
    err = open(f"{work}/err", "wb")
    process = subprocess.Popen(
        [program, "-n", "3"], stdin=slave, stdout=slave, stderr=err, cwd=work,
        env={"LC_ALL": "C.UTF-8", "TERM": "xterm", "PATH": os.environ["PATH"]},
        start_new_session=True)
    os.close(slave)

    def some(size):
        try:
            return os.read(master, size) if select.select([master], [], [], 0.1)[0] else b""
        except OSError:  # EIO: the program has ended
            return None

    def read(until, seconds=30):
        shown = b""
        deadline = time.time() + seconds
        while until.encode() not in shown and time.time() < deadline:
            got = some(4096)
            if got is None:
                break
            shown += got
        return shown

    read("Введите")
    os.write(master, b"text.txt\r")
    # The terminal is read slowly, so that the program waits in its writes,
    # and each write may meet a signal.
    shown = b""
    for _ in range(200):
        process.send_signal(number)
        time.sleep(0.005)
        shown += some(1024) or b""
    shown += read("Для выхода")
    if process.poll() is None:
        os.write(master, b"0\r")
    status = process.wait(timeout=30)
    os.close(master)
    err.close()
    errors = open(f"{work}/err", "rb").read()
    if status != 0 or errors or "Для выхода".encode() not in shown:
        print(f"{number.name}: status {status}, errors {errors!r}, the table cut:"
              f" {shown[-200:].decode(errors='replace')!r}")
        failed = True
sys.exit(1 if failed else 0)
EOF_PY
