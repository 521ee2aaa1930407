#!/bin/sh
# Standard output closed early (`letterfreq | head`): the program ends at
# its next write, although its input is still open, and prints no crash
# message; also when SIGPIPE is ignored and the write fails instead, which
# it then explains, in the dialogue and for FILE operands, whose tables
# fail in the middle.
set -u
program=$1
fixtures=$(cd "$(dirname "$0")/../fixtures" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$fixtures" || exit 1

gone_within_5s() {
    for _ in $(seq 100); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.05
    done
    return 1
}

for signal_handling in default ignored; do
    rm -f "$work/in" "$work/out"
    mkfifo "$work/in" "$work/out"
    head -c 10 <"$work/out" >/dev/null &
    reader=$!
    (
        [ "$signal_handling" = ignored ] && trap '' PIPE
        exec "$program" <"$work/in" >"$work/out" 2>"$work/err"
    ) &
    program_pid=$!
    exec 3>"$work/in"
    # The reader takes the first bytes of the prompt and goes; only then
    # does the first path arrive, so the results are written to no one.
    gone_within_5s "$reader" || { echo "head never ended"; exit 1; }
    printf 'sample.txt\n1\nsample.txt\n' >&3
    if ! gone_within_5s "$program_pid"; then
        kill "$program_pid"
        echo "SIGPIPE $signal_handling: still running 5 s after its output closed"
        exit 1
    fi
    exec 3>&-
    wait "$program_pid"
    status=$?
    echo "SIGPIPE $signal_handling: ended with status $status"
    # Killed by the signal, it says nothing; with the signal ignored the
    # failed write is explained in one line.
    if [ "$signal_handling" = default ]; then
        expected_status=141
        expected_err=""
    else
        expected_status=1
        expected_err="letterfreq: standard output: Broken pipe"
    fi
    [ "$status" = "$expected_status" ] || { echo "expected status $expected_status"; exit 1; }
    if [ "$(cat "$work/err")" != "$expected_err" ]; then
        echo "standard error:"
        cat "$work/err"
        exit 1
    fi
done

# FILE operands with SIGPIPE ignored, read by one that takes a byte and
# goes: the tables are more than the pipe holds, so a write in the middle
# of one fails, and its reason is the one given.
set --
for _ in 1 2 3 4 5 6 7 8 9 10; do
    set -- "$@" sample.txt pangram.utf-8.txt cipher_plain.txt
done
(
    trap '' PIPE
    "$program" -n 3 -f json "$@" 2>"$work/err"
    echo $? >"$work/status"
) | head -c 1 >/dev/null
status=$(cat "$work/status")
echo "FILE operands, SIGPIPE ignored: ended with status $status"
[ "$status" = 1 ] || { echo "expected status 1"; exit 1; }
if [ "$(cat "$work/err")" != "letterfreq: standard output: Broken pipe" ]; then
    echo "standard error:"
    cat "$work/err"
    exit 1
fi
exit 0
