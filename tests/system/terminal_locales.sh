#!/bin/sh
# A Russian path typed at the dialogue's question in a terminal, under the
# C locale, POSIX and none at all: its bytes open the file. The line
# editor took each byte past ASCII for a character that the locale cannot
# write back, and the program died of SIGSEGV at the first such key.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$program" "$work" <<'EOF_PY'
import os, pty, select, subprocess, sys, time
program, work = sys.argv[1], sys.argv[2]
name = "файл.txt".encode()
with open(os.path.join(work.encode(), name), "wb") as text:
    text.write("аба".encode("cp1251"))
failed = False
for locale in ({"LC_ALL": "C"}, {"LANG": "POSIX"}, {}):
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

    read("Введите".encode("cp1251"))
    os.write(master, name + b"\r")
    shown = read("Для выхода".encode("cp1251"))
    if process.poll() is None:
        os.write(master, b"0\r")
    status = process.wait(timeout=10)
    os.close(master)
    row = "а\t2\t".encode("cp1251")
    if status != 0 or row not in shown:
        print(f"{locale or 'no locale'}: status {status}, the table not shown:"
              f" {shown[-300:]!r}")
        failed = True
sys.exit(1 if failed else 0)
EOF_PY
