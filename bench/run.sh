#!/bin/bash
# Whole-program benchmark against `cat FILE > /dev/null` on page-cached
# Russian texts with CR LF line ends: Windows-1251 of 64 MiB and 1 GiB, and
# the 1 GiB text in UTF-8 (cut to 1 GiB, and whole); its letter pairs and triples; and
# 10,000 files of 4 KB cut from it. Each round runs every command
# once, so that all see the same moments of a host whose speed changes from
# minute to minute: the dialogue, FILE operands on 1, 2, 4 and all
# processors, and cat; one core and all with the file read mapped and with
# positional reads (LETTERFREQ_READ); and the fixed cost of a run, 20 times
# a round: --version and a 4 KB file against cat of that file. Then one
# more run of each for its peak RSS.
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
# Written pages stay in the page cache as they were written, which this
# kernel copies out and maps at about half the speed of pages read from the
# disk (bench/README.md, "Mapped reads that fetch ahead"): each text is
# dropped once written, and read back like the others, so that all are read
# alike.
settle() {
    sync "$1"
    python3 -c 'import os, sys; os.posix_fadvise(os.open(sys.argv[1], os.O_RDONLY), 0, 0, os.POSIX_FADV_DONTNEED)' "$1"
}
for size in $((64 << 20)) $((1 << 30)); do
    file="$data/ru-$size.txt"
    [ -f "$file" ] && [ "$(stat -c %s "$file")" = "$size" ] ||
        { python3 "$here/make_text.py" "$file.part" "$size" && mv "$file.part" "$file" && settle "$file"; }
    printf '%s\n0\n' "$file" >"$data/input-$size"
done
[ -f "$utf8" ] && [ "$(stat -c %s "$utf8")" = $((1 << 30)) ] ||
    { iconv -f cp1251 -t utf-8 "$large" | head -c $((1 << 30)) >"$utf8.part" && mv "$utf8.part" "$utf8" && settle "$utf8"; }
# The whole 1 GiB text in UTF-8 (1.8 GB), for the time per character of
# the two encodings.
same="$data/ru-utf8-same.txt"
if [ ! -f "$same" ]; then
    iconv -f cp1251 -t utf-8 "$large" >"$same.part" && mv "$same.part" "$same" && settle "$same"
fi
# A corpus of small documents: 10,000 files of 4 KB cut from the large text.
corpus="$data/corpus"
if [ "$(find "$corpus" -type f 2>/dev/null | wc -l)" != 10000 ]; then
    rm -rf "$corpus" && mkdir -p "$corpus"
    head -c 40960000 "$large" | split -b 4096 -a 4 -d - "$corpus/doc"
fi
documents=("$corpus"/doc*)
cat "$small" "$large" "$utf8" "$same" "${documents[@]}" >/dev/null  # into the page cache

names=(cat-64 dialogue-64 jall-64 cat dialogue j1 j2 j4 jall utf8-cat utf8-j1 utf8-jall same-j1
    docs-cat docs-jall docs-j1 pairs-jall triples-jall pairs-j1
    mapped-j1 positional-j1 mapped-jall positional-jall utf8-mapped-j1 utf8-positional-j1
    cat-4k version file-4k)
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
    time_run "$data/same-j1.times" "$program" -j 1 "$same"
    time_run "$data/pairs-jall.times" "$program" -n 2 "$large"
    time_run "$data/triples-jall.times" "$program" -n 3 "$large"
    time_run "$data/pairs-j1.times" "$program" -j 1 -n 2 "$large"
    time_run "$data/docs-cat.times" cat "${documents[@]}"
    time_run "$data/docs-jall.times" "$program" -e cp1251 -f json "${documents[@]}"
    time_run "$data/docs-j1.times" "$program" -j 1 -e cp1251 -f json "${documents[@]}"
    for reads in mapped positional; do
        time_run "$data/$reads-j1.times" env LETTERFREQ_READ=$reads "$program" -j 1 "$large"
        time_run "$data/$reads-jall.times" env LETTERFREQ_READ=$reads "$program" -j "$all" "$large"
        time_run "$data/utf8-$reads-j1.times" env LETTERFREQ_READ=$reads "$program" -j 1 "$utf8"
    done
    for _ in $(seq 20); do
        time_run "$data/cat-4k.times" cat "${documents[0]}"
        time_run "$data/version.times" "$program" --version
        time_run "$data/file-4k.times" "$program" "${documents[0]}"
    done
done
declare -A m
for name in "${names[@]}"; do m[$name]=$(median <"$data/$name.times"); done

row() {  # LABEL NAME CAT-NAME [PEAK-MIB]
    LC_ALL=C printf '| %s | %.3f s | %.2f | %s |\n' "$1" "${m[$2]}" "$(calc "${m[$2]} / ${m[$3]}")" \
        "${4:+$4 MiB}"
}
declare -A peak
peak[dialogue]=$(peak_mib "$program" <"$data/input-$((1 << 30))")
for jobs in 1 2 4 "$all"; do peak[j${jobs/#$all/all}]=$(peak_mib "$program" -j "$jobs" "$large"); done
peak[utf8-j1]=$(peak_mib "$program" -j 1 "$utf8")
peak[utf8-jall]=$(peak_mib "$program" -j "$all" "$utf8")
peak[docs-jall]=$(peak_mib "$program" -e cp1251 -f json "${documents[@]}")
peak[docs-j1]=$(peak_mib "$program" -j 1 -e cp1251 -f json "${documents[@]}")
peak[pairs-jall]=$(peak_mib "$program" -n 2 "$large")
peak[triples-jall]=$(peak_mib "$program" -n 3 "$large")
peak[pairs-j1]=$(peak_mib "$program" -j 1 -n 2 "$large")

processor=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
echo "medians of $rounds rounds; $all processors: $processor"
echo '| 1 GiB, Windows-1251 | time | times cat | peak RSS |'
echo '|---|---|---|---|'
row "cat" cat cat
row "dialogue" dialogue cat "${peak[dialogue]}"
for jobs in 1 2 4 "$all"; do
    row "FILE, -j $jobs" "j${jobs/#$all/all}" cat "${peak[j${jobs/#$all/all}]}"
done
row "64 MiB: cat" cat-64 cat-64
row "64 MiB: FILE, -j $all" jall-64 cat-64
row "UTF-8: cat" utf8-cat utf8-cat
row "UTF-8: FILE, -j 1" utf8-j1 utf8-cat "${peak[utf8-j1]}"
row "UTF-8: FILE, -j $all" utf8-jall utf8-cat "${peak[utf8-jall]}"
row "letter pairs, -n 2" pairs-jall cat "${peak[pairs-jall]}"
row "letter triples, -n 3" triples-jall cat "${peak[triples-jall]}"
row "letter pairs, -j 1 -n 2" pairs-j1 cat "${peak[pairs-j1]}"
row "10,000 files of 4 KB: cat" docs-cat docs-cat
row "10,000 files, -e cp1251 -f json" docs-jall docs-cat "${peak[docs-jall]}"
row "10,000 files, -j 1 -e cp1251 -f json" docs-j1 docs-cat "${peak[docs-j1]}"
for reads in mapped positional; do
    row "FILE, -j 1, $reads" "$reads-j1" cat
    row "FILE, -j $all, $reads" "$reads-jall" cat
    row "UTF-8: FILE, -j 1, $reads" "utf8-$reads-j1" utf8-cat
done
echo
echo '| 4 KB | time | minus cat |'
echo '|---|---|---|'
for name in cat-4k version file-4k; do
    LC_ALL=C printf '| %s | %.2f ms | %+.2f ms |\n' "$name" "$(calc "${m[$name]} * 1000")" \
        "$(calc "(${m[$name]} - ${m[cat-4k]}) * 1000")"
done

# The targets, each a ratio of medians (peak RSS: the largest of the FILE paths).
target() {  # LABEL VALUE LIMIT
    LC_ALL=C printf '| %s | %.2f | %s | %s |\n' "$1" "$2" "$3" "$(calc "$2 <= $3" | sed 's/1/met/; s/0/not met/')"
}
per_byte=$(calc "${m[jall-64]} * 16 / ${m[jall]}")
largest_peak=$(printf '%s\n' "${peak[j1]}" "${peak[j2]}" "${peak[j4]}" "${peak[jall]}" "${peak[utf8-j1]}" \
    "${peak[utf8-jall]}" "${peak[docs-jall]}" "${peak[docs-j1]}" "${peak[pairs-jall]}" \
    "${peak[triples-jall]}" "${peak[pairs-j1]}" | sort -g | tail -1)
echo
echo "| target on $processor, $all processors | measured | at most | |"
echo '|---|---|---|---|'
target "10,000 files of 4 KB, -f json, all processors (times cat)" "$(calc "${m[docs-jall]} / ${m[docs-cat]}")" 1.5
target "the same files, -j 1" "$(calc "${m[docs-j1]} / ${m[docs-cat]}")" 3
target "1 GiB Windows-1251, all processors" "$(calc "${m[jall]} / ${m[cat]}")" 0.5
target "1 GiB Windows-1251, -j 1" "$(calc "${m[j1]} / ${m[cat]}")" 3
target "the same text in UTF-8, -j 1" "$(calc "${m[utf8-j1]} / ${m[utf8-cat]}")" 3
target "all of the 1 GiB text in UTF-8 against Windows-1251, -j 1 (times its time)" \
    "$(calc "${m[same-j1]} / ${m[j1]}")" 1.3
target "the dialogue, 1 GiB" "$(calc "${m[dialogue]} / ${m[cat]}")" 4
target "time per byte, 64 MiB against 1 GiB, all processors" "$per_byte" 2
target "letterfreq --version, ms more than cat of 4 KB" "$(calc "(${m[version]} - ${m[cat-4k]}) * 1000")" 1
target "letterfreq of 4 KB, ms more than cat of it" "$(calc "(${m[file-4k]} - ${m[cat-4k]}) * 1000")" 1
target "letter pairs of 1 GiB, all processors" "$(calc "${m[pairs-jall]} / ${m[cat]}")" 1.0
target "letter triples of 1 GiB, all processors" "$(calc "${m[triples-jall]} / ${m[cat]}")" 1.5
target "letter pairs of 1 GiB, -j 1" "$(calc "${m[pairs-j1]} / ${m[cat]}")" 5
target "peak RSS of a FILE operand, MiB" "$largest_peak" 32
LC_ALL=C printf 'time per byte, 64 MiB against 1 GiB: dialogue %+.0f%%, FILE -j %s %+.0f%%\n' \
    "$(calc "(${m[dialogue-64]} * 16 / ${m[dialogue]} - 1) * 100")" "$all" \
    "$(calc "(${m[jall-64]} * 16 / ${m[jall]} - 1) * 100")"
if [ "${LETTERFREQ_BENCH_LARGE:-0}" = 1 ]; then
    huge="$data/ru-16g.txt"
    [ -f "$huge" ] || for _ in $(seq 16); do cat "$large"; done >"$huge"
    echo "16 GiB, FILE -j $all: peak RSS $(peak_mib "$program" -j "$all" "$huge") MiB"
fi
