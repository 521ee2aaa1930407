#!/bin/bash
# Whole-program benchmark against `cat FILE > /dev/null` on page-cached
# Russian texts with CR LF line ends: Windows-1251 of 64 MiB and 1 GiB, and
# the 1 GiB text in UTF-8 (cut to 1 GiB). Each round runs every command
# once, so that all see the same moments of a host whose speed changes from
# minute to minute: the dialogue, FILE operands on 1, 2, 4 and all
# processors, and cat. Then one more run of each for its peak RSS.
# Usage: bench/run.sh [PROGRAM] [ROUNDS]   (defaults: build/default/letterfreq, 11)
# LETTERFREQ_BENCH_LARGE=1 adds the peak RSS on a 16 GiB file (16 GB of disk).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/default/letterfreq}")
rounds=${2:-11}
data=${LETTERFREQ_BENCH_DIR:-/tmp/letterfreq-bench}
all=$(nproc)
mkdir -p "$data"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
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
peak_mib() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -1 | awk '{ printf "%.1f", $1 / 1024 }'; }

small="$data/ru-$((64 << 20)).txt"
large="$data/ru-$((1 << 30)).txt"
utf8="$data/ru-utf8.txt"
for size in $((64 << 20)) $((1 << 30)); do
    file="$data/ru-$size.txt"
    [ -f "$file" ] && [ "$(stat -c %s "$file")" = "$size" ] || python3 "$here/make_text.py" "$file" "$size"
    printf '%s\n0\n' "$file" >"$data/input-$size"
done
[ -f "$utf8" ] && [ "$(stat -c %s "$utf8")" = $((1 << 30)) ] ||
    { iconv -f cp1251 -t utf-8 "$large" | head -c $((1 << 30)) >"$utf8"; }
cat "$small" "$large" "$utf8" >/dev/null  # into the page cache

names=(cat-64 dialogue-64 jall-64 cat dialogue j1 j2 j4 jall utf8-cat utf8-j1 utf8-jall)
for name in "${names[@]}"; do : >"$data/$name.times"; done
for _ in $(seq "$rounds"); do
    time_run "$data/cat-64.times" cat "$small"
    time_run "$data/dialogue-64.times" "$program" <"$data/input-$((64 << 20))"
    time_run "$data/jall-64.times" "$program" -j "$all" "$small"
    time_run "$data/cat.times" cat "$large"
    time_run "$data/dialogue.times" "$program" <"$data/input-$((1 << 30))"
    for jobs in 1 2 4 "$all"; do
        time_run "$data/j${jobs/#$all/all}.times" "$program" -j "$jobs" "$large"
    done
    time_run "$data/utf8-cat.times" cat "$utf8"
    time_run "$data/utf8-j1.times" "$program" -j 1 "$utf8"
    time_run "$data/utf8-jall.times" "$program" -j "$all" "$utf8"
done
declare -A m
for name in "${names[@]}"; do m[$name]=$(median <"$data/$name.times"); done

row() {  # LABEL NAME CAT-NAME PEAK-MIB
    LC_ALL=C printf '| %s | %.3f s | %.2f | %s MiB |\n' "$1" "${m[$2]}" "$(calc "${m[$2]} / ${m[$3]}")" "$4"
}
echo "medians of $rounds rounds; $all processors"
echo '| 1 GiB, Windows-1251 | time | times cat | peak RSS |'
echo '|---|---|---|---|'
row "cat" cat cat "-"
row "dialogue" dialogue cat "$(peak_mib "$program" <"$data/input-$((1 << 30))")"
for jobs in 1 2 4 "$all"; do
    row "FILE, -j $jobs" "j${jobs/#$all/all}" cat "$(peak_mib "$program" -j "$jobs" "$large")"
done
row "UTF-8: cat" utf8-cat utf8-cat "-"
row "UTF-8: FILE, -j 1" utf8-j1 utf8-cat "$(peak_mib "$program" -j 1 "$utf8")"
row "UTF-8: FILE, -j $all" utf8-jall utf8-cat "$(peak_mib "$program" -j "$all" "$utf8")"
LC_ALL=C printf 'time per byte, 64 MiB against 1 GiB: dialogue %+.0f%%, FILE -j %s %+.0f%%\n' \
    "$(calc "(${m[dialogue-64]} * 16 / ${m[dialogue]} - 1) * 100")" "$all" \
    "$(calc "(${m[jall-64]} * 16 / ${m[jall]} - 1) * 100")"
if [ "${LETTERFREQ_BENCH_LARGE:-0}" = 1 ]; then
    huge="$data/ru-16g.txt"
    [ -f "$huge" ] || for _ in $(seq 16); do cat "$large"; done >"$huge"
    echo "16 GiB, FILE -j $all: peak RSS $(peak_mib "$program" -j "$all" "$huge") MiB"
fi
