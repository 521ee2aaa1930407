#!/bin/sh
# A terminal that goes away while the dialogue waits (its reads then fail
# with EIO): the failure is reported and the status is 1, with line editing
# and without it (TERM=dumb reads lines plainly), never a quiet status 0.
# TERM=dumb also clears the screen by printing nothing.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
PYTHONPATH=$(cd "$(dirname "$0")/.." && pwd) python3 - "$program" "$work" <<'EOF_PY'
import sys, time
from pty_session import PtySession
program, work = sys.argv[1], sys.argv[2]
failed = False
# Closed at once, before the line editor reads a key, and while it waits for one.
for term, delay in (("xterm", 0), ("xterm", 0.5), ("dumb", 0)):
    with open(f"{work}/err", "wb") as err:
        session = PtySession(program, env={"LC_ALL": "C.UTF-8", "TERM": term}, stderr=err,
                             ignore_hangup=True)
        shown = session.read("Введите".encode())
        time.sleep(delay)
        session.hang_up()
        status = session.finish()
    message = open(f"{work}/err", "rb").read().decode()
    if status != 1 or not message.startswith("letterfreq: standard input: "):
        print(f"TERM={term}, after {delay} s: status {status}, standard error {message!r}")
        failed = True
    if term == "dumb" and b"\x1b" in shown:
        print(f"TERM=dumb: escapes on the screen: {shown!r}")
        failed = True
sys.exit(1 if failed else 0)
EOF_PY
