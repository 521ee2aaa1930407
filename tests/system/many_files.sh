#!/bin/sh
# Many small FILEs are counted several at a time: the output (tables,
# failures on standard error, status) is what one thread prints, in the
# order of the operands, in every format and with detection.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
failed=0
python3 - "$work" <<'EOF_PY'
import random, sys
rng = random.Random(5)
words = "щи да каша пища наша ЁЖ съешь".split()
for number in range(300):
    text = " ".join(rng.choice(words) for _ in range(rng.randrange(0, 400)))
    codec = ("cp1251", "utf-8", "koi8_r", "utf-16")[number % 4]
    open(f"{sys.argv[1]}/{number:03}.txt", "wb").write(text.encode(codec))
EOF_PY
set -- "$work"/0*.txt "$work"/1*.txt "$work/missing.txt" "$work"/2*.txt "$work"
for options in "" "-f csv" "-f json" "-e cp1251 -f json" "--compare"; do
    # shellcheck disable=SC2086
    "$program" -j 1 $options "$@" >"$work/one.out" 2>"$work/one.err"
    one=$?
    # shellcheck disable=SC2086
    "$program" -j 8 $options "$@" >"$work/many.out" 2>"$work/many.err"
    many=$?
    [ "$one" = 1 ] && [ "$many" = 1 ] || { echo "$options: status $one and $many"; failed=1; }
    cmp -s "$work/one.out" "$work/many.out" || { echo "$options: the output differs"; failed=1; }
    cmp -s "$work/one.err" "$work/many.err" || { echo "$options: standard error differs"; failed=1; }
done
exit $failed
