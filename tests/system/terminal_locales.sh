#!/bin/sh
# A Russian path typed at the dialogue's question in a terminal, under the
# C locale, POSIX and none at all: its bytes open the file. The line
# editor took each byte past ASCII for a character that the locale cannot
# write back, and the program died of SIGSEGV at the first such key. In a
# UTF-8 locale, a name that is no UTF-8 (Windows-1251), typed or completed
# by Tab: the editor wrote its bytes back as other characters, or erased
# the line; and Tab inserted the start of a character that one name
# shares with another whose byte it is (a byte of neither).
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
# Two names whose bytes agree past what is whole in both: С in
# Windows-1251 (D1) begins ф in UTF-8 (D1 84).
shared = b"yy\xd1\xee.txt", b"yy" + "ф.txt".encode()
for file in (name, windows, *shared):
    with open(os.path.join(work.encode(), file), "wb") as text:
        text.write("аба".encode("cp1251"))
failed = False
utf8 = {"LC_ALL": "C.UTF-8"}
# What is typed, key by key where Tab's completion is to be drawn first.
for locale, typed in (({"LC_ALL": "C"}, [name]), ({"LANG": "POSIX"}, [name]), ({}, [name]),
                      (utf8, [windows]), (utf8, [b"zz\t"]), (utf8, [b"yy\t", b"\xd1\xee.txt"])):
    session = PtySession(program, env=locale, cwd=work)
    # The dialogue's texts as the locale takes them: UTF-8, or as they are.
    shown_as = "utf-8" if "UTF-8" in "".join(locale.values()) else "cp1251"
    session.read("Введите".encode(shown_as))
    for keys in typed:
        session.write(keys)
        time.sleep(0.2)  # Tab's completion drawn before the next key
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
