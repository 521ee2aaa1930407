#!/bin/bash
# Whole-program benchmark: letterfreq against `cat FILE > /dev/null` on
# page-cached Windows-1251 texts of 64 MiB and 1 GiB, run alternately.
# Usage: bench/run.sh [PROGRAM] [RUNS]   (defaults: build/default/letterfreq, 11)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/default/letterfreq}")
runs=${2:-11}
data=${LETTERFREQ_BENCH_DIR:-/tmp/letterfreq-bench}
mkdir -p "$data"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
fastest() { sort -g | head -1; }

for size in $((64 << 20)) $((1 << 30)); do
    file="$data/ru-$size.txt"
    [ -f "$file" ] && [ "$(stat -c %s "$file")" = "$size" ] || python3 "$here/make_text.py" "$file" "$size"
    printf '%s\n0\n' "$file" >"$data/input"
    cat "$file" >/dev/null  # into the page cache
    : >"$data/program.times"
    : >"$data/cat.times"
    # $EPOCHREALTIME is the shell's own clock, read without starting a
    # process; some locales write it with a decimal comma.
    for _ in $(seq "$runs"); do
        start=$EPOCHREALTIME; "$program" <"$data/input" >/dev/null; end=$EPOCHREALTIME
        echo "${end/,/.} - ${start/,/.}" | bc -l >>"$data/program.times"
        start=$EPOCHREALTIME; cat "$file" >/dev/null; end=$EPOCHREALTIME
        echo "${end/,/.} - ${start/,/.}" | bc -l >>"$data/cat.times"
    done
    program_median=$(median <"$data/program.times")
    cat_median=$(median <"$data/cat.times")
    # Peak RSS in KiB, then user and system CPU seconds, of one more run.
    read -r peak_kib user_s system_s < <(/usr/bin/time -f '%M %U %S' "$program" <"$data/input" 2>&1 >/dev/null | tail -1)
    LC_ALL=C printf '%5d MiB: letterfreq %.3f s, cat %.3f s, ratio %.2f, %.3f ns/byte, peak RSS %.3f x file size\n' \
        $((size >> 20)) "$program_median" "$cat_median" \
        "$(echo "$program_median / $cat_median" | bc -l)" \
        "$(echo "$program_median * 1000000000 / $size" | bc -l)" \
        "$(echo "$peak_kib * 1024 / $size" | bc -l)"
    # The fastest runs show the program without the host's slow moments; the
    # system time is the kernel's copy out of the page cache and the first
    # touch of the text's memory.
    program_fastest=$(fastest <"$data/program.times")
    cat_fastest=$(fastest <"$data/cat.times")
    LC_ALL=C printf '          fastest: letterfreq %.3f s, cat %.3f s, ratio %.2f; one run: %s s user, %s s system\n' \
        "$program_fastest" "$cat_fastest" "$(echo "$program_fastest / $cat_fastest" | bc -l)" "$user_s" "$system_s"
done
