#!/bin/sh
# A Russian path typed at the dialogue's question in a terminal, under the
# C locale, POSIX and none at all: its bytes open the file. The line
# editor took each byte past ASCII for a character that the locale cannot
# write back, and the program died of SIGSEGV at the first such key. In a
# UTF-8 locale, a name that is no UTF-8 (Windows-1251), typed or completed
# by Tab: the editor wrote its bytes back as other characters, or erased
# the line.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$program" "$work" <<'EOF_PY'
import os, pty, select, subprocess, sys, time
program, work = sys.argv[1], sys.argv[2]
name = "файл.txt".encode()
windows = b"zz" + "файл.txt".encode("cp1251")
for file in (name, windows):
    with open(os.path.join(work.encode(), file), "wb") as text:
        text.write("аба".encode("cp1251"))
failed = False
for locale, typed in (({"LC_ALL": "C"}, name), ({"LANG": "POSIX"}, name), ({}, name),
                      ({"LC_ALL": "C.UTF-8"}, windows), ({"LC_ALL": "C.UTF-8"}, b"zz\t")):
    master, slave = pty.openpty()
    process = subprocess.Popen(
        [program], stdin=slave, stdout=slave, stderr=slave, cwd=work,
        env={"TERM": "xterm", "PATH": os.environ["PATH"], **locale}, start_new_session=True)
    os.close(slave)

    def read(until, seconds=10):
        shown = b""
        deadline = time.time() + seconds
        while until not in shown and time.time() < deadline:
            try:
                if select.select([master], [], [], 0.1)[0]:
                    shown += os.read(master, 4096)
            except OSError:  # EIO: the program has ended
                break
        return shown

    # The dialogue's texts as the locale takes them: UTF-8, or as they are.
    shown_as = "utf-8" if "UTF-8" in "".join(locale.values()) else "cp1251"
    read("Введите".encode(shown_as))
    os.write(master, typed)
    time.sleep(0.2)  # Tab's completion drawn before Enter
    os.write(master, b"\r")
    shown = read("Для выхода".encode(shown_as))
    if process.poll() is None:
        os.write(master, b"0\r")
    try:
        status = process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        status = "none: it did not end"
    os.close(master)
    row = "а\t2\t".encode(shown_as)
    if status != 0 or row not in shown:
        print(f"{locale or 'no locale'}, {typed!r}: status {status}, the table not shown:"
              f" {shown[-300:]!r}")
        failed = True
sys.exit(1 if failed else 0)
EOF_PY
