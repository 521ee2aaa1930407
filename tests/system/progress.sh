#!/bin/sh
# A long read shows its progress on a terminal's standard error after a
# second, and the line is gone once the table is there; with standard error
# redirected nothing of it is written.
set -u
program=$1
command -v tmux >/dev/null || { echo "skipped: no tmux"; exit 77; }
work=$(mktemp -d)
. "$(dirname "$0")/../tmux_session.sh"

# A FIFO that takes about three seconds to deliver its 3 MB.
slow_writer() {
    rm -f "$work/fifo"
    mkfifo "$work/fifo"
    (for _ in $(seq 30); do head -c 100000 /dev/zero; sleep 0.1; done) >"$work/fifo" &
}

slow_writer
new_socket
tmux -S "$socket" -f /dev/null new-session -d -s t -x 100 -y 90 \
    "env LC_ALL=C.UTF-8 '$program' '$work/fifo'; echo \$? >'$work/status'; sleep 30"
wait_for "[0-9] [KM]iB/s"
wait_for "^Ё *0 *0"
grep -q "B/s" "$work/screen" && fail "the progress line was not erased"
status_is 0

# A pipe that stalls for six seconds after its first megabyte: the line is
# there while nothing comes (the wait allows five seconds).
rm -f "$work/fifo"
mkfifo "$work/fifo"
(head -c 1000000 /dev/zero; sleep 6; head -c 1000 /dev/zero) >"$work/fifo" &
new_socket
tmux -S "$socket" -f /dev/null new-session -d -s t -x 100 -y 90 \
    "env LC_ALL=C.UTF-8 '$program' '$work/fifo'; echo \$? >'$work/status'; sleep 30"
wait_for "976.6 KiB  .* [KM]iB/s"
wait_for "^Ё *0 *0"
status_is 0

slow_writer
LC_ALL=C.UTF-8 "$program" "$work/fifo" >"$work/out" 2>"$work/err"
[ -s "$work/err" ] && { echo "standard error, redirected:"; cat "$work/err"; exit 1; }
grep -q "^$(printf '\320\201')	0	0$" "$work/out" || { echo "no table"; exit 1; }
exit 0
