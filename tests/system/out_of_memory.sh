#!/bin/sh
# Files and inputs larger than the memory the process may have: the dialogue
# reports each and goes on. The text claims only what it holds, and the old
# text goes before the next file is read.
set -u
program=$1
. "$(dirname "$0")/../limited_memory.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
expected_error="Недостаточно памяти для чтения указанного файла!"
truncate -s 8G "$work/huge.txt"
printf '\340\340' >"$work/small.txt"
# 300 MB, read twice: it fits the limit once, not twice.
truncate -s 300M "$work/large.txt"
# 1 GiB, but its text ends at the Ctrl-Z at offset 100.
truncate -s 1G "$work/stops_early.txt"
printf '\340\340' | dd of="$work/stops_early.txt" conv=notrunc status=none
printf '\032' | dd of="$work/stops_early.txt" bs=1 seek=100 conv=notrunc status=none

run_limited() {
    printf "$1" >"$work/in"
    (ulimit -v 500000 && LC_ALL=C.UTF-8 "$program" <"$work/in" >"$work/out" 2>"$work/err")
    status=$?
    [ "$status" = 0 ] || { echo "$2: exit status $status"; exit 1; }
}
check() {
    [ "$(cat "$work/err")" = "$2" ] || { echo "$1: standard error:"; cat "$work/err"; exit 1; }
    [ "$(grep -c "Результаты анализа:" "$work/out")" = "$3" ] || {
        echo "$1: $3 tables expected"; exit 1; }
    grep -q "$(printf "$4")" "$work/out" || { echo "$1: no row $4"; exit 1; }
}

run_limited "$work/huge.txt\n1\n$work/small.txt\n0\n" "huge file"
check "huge file" "$expected_error" 1 'а\t2\t100\n'

run_limited "/dev/zero\n1\n$work/small.txt\n0\n" "endless input"
check "endless input" "$expected_error" 1 'а\t2\t100\n'

run_limited "$work/large.txt\n1\n$work/large.txt\n0\n" "the same large file twice"
check "the same large file twice" "" 2 'а\t0\t0\n'

run_limited "$work/stops_early.txt\n0\n" "a large file with a short text"
check "a large file with a short text" "" 1 'а\t2\t2\n'
exit 0
