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
PYTHONPATH=$(cd "$(dirname "$0")/.." && pwd) python3 - "$program" "$work" <<'EOF_PY'
import os, sys, time
from pty_session import PtySession
program, work = sys.argv[1], sys.argv[2]
name = "файл.txt".encode()
windows = b"zz" + "файл.txt".encode("cp1251")
for file in (name, windows):
    with open(os.path.join(work.encode(), file), "wb") as text:
        text.write("аба".encode("cp1251"))
failed = False
for locale, typed in (({"LC_ALL": "C"}, name), ({"LANG": "POSIX"}, name), ({}, name),
                      ({"LC_ALL": "C.UTF-8"}, windows), ({"LC_ALL": "C.UTF-8"}, b"zz\t")):
    session = PtySession(program, env=locale, cwd=work)
    # The dialogue's texts as the locale takes them: UTF-8, or as they are.
    shown_as = "utf-8" if "UTF-8" in "".join(locale.values()) else "cp1251"
    session.read("Введите".encode(shown_as))
    session.write(typed)
    time.sleep(0.2)  # Tab's completion drawn before Enter
    session.write(b"\r")
    shown = session.read("Для выхода".encode(shown_as))
    status = session.finish()
    row = "а\t2\t".encode(shown_as)
    if status != 0 or row not in shown:
        print(f"{locale or 'no locale'}, {typed!r}: status {status}, the table not shown:"
              f" {shown[-300:]!r}")
        failed = True
sys.exit(1 if failed else 0)
EOF_PY
