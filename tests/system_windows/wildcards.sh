#!/bin/sh
# Wildcards in FILE operands, which neither cmd nor PowerShell expands on
# Windows: the program expands them itself, in the order of the names in
# either case, as Windows compares them, in a folder named before them too,
# and after "--"; one that matches nothing is the name of no file.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/texts"
printf '\340' >"$work/texts/b.txt"
printf '\340\341' >"$work/texts/a.txt"
printf '\340\341\342' >"$work/texts/C.TXT"
printf '\342' >"$work/texts/c.dat"
cd "$work" || exit 1
run() { WINEDEBUG=-all wine "$program" -f csv --top=1 "$@" 2>"$work/err"; }
failed=0
out=$(run 'texts\*.txt' | tr -d '\r' | cut -d, -f1,5)
[ "$out" = "$(printf 'file,characters\ntexts\\a.txt,2\ntexts\\b.txt,1\ntexts\\C.TXT,3\n,6')" ] || {
    echo "texts\\*.txt: $out"; failed=1; }
out=$(run -- 'texts/?.dat' | tr -d '\r' | cut -d, -f1,5)
[ "$out" = "$(printf 'file,characters\ntexts/c.dat,1')" ] || { echo "-- texts/?.dat: $out"; failed=1; }
run 'texts\*.none' >/dev/null
status=$?
[ "$status" = 1 ] && grep -q '^letterfreq: texts\\\*\.none: ' "$work/err" || {
    echo "texts\\*.none: status $status, $(cat "$work/err")"; failed=1; }
exit $failed
