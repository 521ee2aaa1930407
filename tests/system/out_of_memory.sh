#!/bin/sh
# A file larger than the memory that the process may have: the dialogue
# reports it and goes on, and the next file still reads.
set -u
program=$1
if [ "${LETTERFREQ_SANITIZED:-}" = 1 ]; then
    echo "skipped: an address-space limit cannot hold a sanitizer's shadow memory"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
truncate -s 8G "$work/huge.txt"
printf '\340\340' >"$work/small.txt"
printf '%s\n1\n%s\n0\n' "$work/huge.txt" "$work/small.txt" >"$work/in"
(ulimit -v 1000000 && LC_ALL=C.UTF-8 "$program" <"$work/in" >"$work/out" 2>"$work/err")
status=$?
[ "$status" = 0 ] || { echo "exit status $status"; exit 1; }
expected="Недостаточно памяти для чтения указанного файла!"
[ "$(cat "$work/err")" = "$expected" ] || { echo "standard error:"; cat "$work/err"; exit 1; }
grep -q "Результаты анализа:" "$work/out" || { echo "the second file was not analysed"; exit 1; }
grep -q "$(printf 'а\t2\t100')" "$work/out" || { echo "wrong table for the second file"; exit 1; }
