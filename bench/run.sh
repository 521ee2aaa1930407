#!/bin/bash
# Whole-program benchmark: letterfreq against `cat FILE > /dev/null` on
# page-cached Windows-1251 texts of 64 MiB and 1 GiB, through the dialogue
# and as a FILE operand. Each round runs the program both ways and cat on
# both texts, so that all see the same moments of a host whose speed
# changes from minute to minute.
# Usage: bench/run.sh [PROGRAM] [ROUNDS]   (defaults: build/default/letterfreq, 11)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/default/letterfreq}")
rounds=${2:-11}
data=${LETTERFREQ_BENCH_DIR:-/tmp/letterfreq-bench}
sizes=($((64 << 20)) $((1 << 30)))
mkdir -p "$data"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
fastest() { sort -g | head -1; }
calc() { echo "$1" | bc -l; }

# Appends the wall time of one run of a command to a file. $EPOCHREALTIME is
# the shell's own clock, read without starting a process; some locales write
# it with a decimal comma.
time_run() {
    local times=$1 start end
    shift
    start=$EPOCHREALTIME
    "$@" >/dev/null
    end=$EPOCHREALTIME
    calc "${end/,/.} - ${start/,/.}" >>"$times"
}

for size in "${sizes[@]}"; do
    file="$data/ru-$size.txt"
    [ -f "$file" ] && [ "$(stat -c %s "$file")" = "$size" ] || python3 "$here/make_text.py" "$file" "$size"
    printf '%s\n0\n' "$file" >"$data/input-$size"
    cat "$file" >/dev/null  # into the page cache
    : >"$data/program-$size.times"
    : >"$data/cat-$size.times"
    : >"$data/operand-$size.times"
done

for _ in $(seq "$rounds"); do
    for size in "${sizes[@]}"; do
        time_run "$data/program-$size.times" "$program" <"$data/input-$size"
        time_run "$data/cat-$size.times" cat "$data/ru-$size.txt"
        time_run "$data/operand-$size.times" "$program" "$data/ru-$size.txt"
    done
done

for size in "${sizes[@]}"; do
    program_median=$(median <"$data/program-$size.times")
    cat_median=$(median <"$data/cat-$size.times")
    # Peak RSS in KiB, then user and system CPU seconds, of one more run.
    read -r peak_kib user_s system_s < <(/usr/bin/time -f '%M %U %S' "$program" <"$data/input-$size" 2>&1 >/dev/null | tail -1)
    ns_per_byte[$size]=$(calc "$program_median * 1000000000 / $size")
    LC_ALL=C printf '%5d MiB: letterfreq %.3f s, cat %.3f s, ratio %.2f, %.3f ns/byte, peak RSS %.3f x file size\n' \
        $((size >> 20)) "$program_median" "$cat_median" "$(calc "$program_median / $cat_median")" \
        "${ns_per_byte[$size]}" "$(calc "$peak_kib * 1024 / $size")"
    # The fastest runs show the program without the host's slow moments; the
    # system time is the kernel's copy out of the page cache and the first
    # touch of the text's memory.
    operand_median=$(median <"$data/operand-$size.times")
    read -r operand_kib < <(/usr/bin/time -f '%M' "$program" "$data/ru-$size.txt" 2>&1 >/dev/null | tail -1)
    LC_ALL=C printf '          as a FILE operand: %.3f s, ratio %.2f to cat, %.2f to the dialogue, peak RSS %.1f MiB\n' \
        "$operand_median" "$(calc "$operand_median / $cat_median")" \
        "$(calc "$operand_median / $program_median")" "$(calc "$operand_kib / 1024")"
    program_fastest=$(fastest <"$data/program-$size.times")
    cat_fastest=$(fastest <"$data/cat-$size.times")
    LC_ALL=C printf '          fastest: letterfreq %.3f s, cat %.3f s, ratio %.2f; one run: %s s user, %s s system\n' \
        "$program_fastest" "$cat_fastest" "$(calc "$program_fastest / $cat_fastest")" "$user_s" "$system_s"
done
LC_ALL=C printf 'time per byte, 64 MiB against 1 GiB: %+.0f%%\n' \
    "$(calc "(${ns_per_byte[${sizes[0]}]} / ${ns_per_byte[${sizes[1]}]} - 1) * 100")"
