#!/bin/bash
# Runs each fuzz target for a bounded time on a copy of its committed corpus and
# prints its executions and coverage. Usage: fuzz/run.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-30}
build=${2:-$here/../build/fuzz}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Dialogue inputs: a few hundred bytes already make dozens of cycles.
for target_and_length in fuzz_text_mode:4096 fuzz_dialogue:600 fuzz_utf8:4096 fuzz_merge:8192 \
    fuzz_command_line:256 fuzz_ngrams:4096 fuzz_solver:2048; do
    target=${target_and_length%:*}
    max_len=${target_and_length#*:}
    corpus="$work/$target"
    mkdir -p "$corpus"
    cp "$here/corpus/${target#fuzz_}/"* "$corpus/"
    # Its own files go to this run's folder, which the trap removes.
    (cd "$work" && TMPDIR="$work" "$build/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -rss_limit_mb=4096 \
        -print_final_stats=1 "$corpus" >"$work/$target.log" 2>&1) || {
        tail -40 "$work/$target.log"
        echo "$target: FAILED"
        exit 1
    }
    runs=$(grep -Eo '^Done [0-9]+ runs' "$work/$target.log" | grep -Eo '[0-9]+')
    coverage=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$work/$target.log" | tail -1)
    echo "$target: ${seconds}s, $runs executions, ${coverage:-no coverage line}"
done
