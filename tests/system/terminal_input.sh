#!/bin/sh
# - read from the terminal it was started on: the first Ctrl-D at the start
# of a line ends it, as it ends cat (the end was read once more, so that a
# second and a third Ctrl-D were needed, and what was typed next for the
# shell was counted); and no progress line is drawn over the typing.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
PYTHONPATH=$(cd "$(dirname "$0")/.." && pwd) python3 - "$program" <<'EOF_PY'
import sys, time
from pty_session import PtySession
program = sys.argv[1]
failed = False
for typed in (["жжж\r"], []):
    session = PtySession(program, ["-f", "csv", "-s", "count", "--top=1", "-"],
                         env={"LC_ALL": "C.UTF-8"})
    for line in typed:
        session.write(line.encode())
    time.sleep(1.5)  # past the second after which a progress line shows
    session.write(b"\x04")
    expected = "-,ж,3,".encode() if typed else "-,а,0,0,0,".encode()
    shown = session.read(expected, seconds=5)
    status = session.finish(answer=b"\x04\x04", seconds=5)
    if status != 0 or expected not in shown or b"B/s" in shown:
        print(f"typed {typed!r}: status {status}, shown {shown!r}")
        failed = True
sys.exit(1 if failed else 0)
EOF_PY
