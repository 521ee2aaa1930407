#!/bin/sh
# A pipe counted on many threads under address-space limits around what its
# threads need: each run gives the right count, or the memory message with
# status 1; never an abort from a thread that ran out of memory.
set -u
program=$1
. "$(dirname "$0")/../limited_memory.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
failed=0
# 9.5 MB of Russian text in UTF-8, letter triples counted.
line='Съешь же ещё этих мягких французских булок, да выпей чаю. '
printf '%s' "$line" >"$work/line.txt"
i=0
while [ $i -lt 17 ]; do
    cat "$work/line.txt" "$work/line.txt" >"$work/twice.txt" && mv "$work/twice.txt" "$work/line.txt"
    i=$((i + 1))
done
head -c 9500000 "$work/line.txt" >"$work/big.txt"
cat "$work/big.txt" | "$program" -j 1 -n 3 -f csv - >"$work/expected"
for jobs in 2 16 1024; do
    for limit in $(seq 20000 2000 60000); do
        cat "$work/big.txt" | (ulimit -v $limit && "$program" -j $jobs -n 3 -f csv - \
            >"$work/out" 2>"$work/err")
        status=$?
        case $status in
            0) cmp -s "$work/out" "$work/expected" ||
                { echo "-j $jobs under $limit KiB: wrong count"; failed=1; } ;;
            1) [ "$(cat "$work/err")" = "letterfreq: -: Cannot allocate memory" ] ||
                { echo "-j $jobs under $limit KiB: $(cat "$work/err")"; failed=1; } ;;
            *) echo "-j $jobs under $limit KiB: status $status"; failed=1 ;;
        esac
    done
done
exit $failed
