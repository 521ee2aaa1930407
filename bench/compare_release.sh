#!/bin/bash
# Runs two builds of letterfreq (the previous release and this one) over the
# same corpus: every encoding, detected and given, every view, every format,
# several files, standard input, --merge and the dialogue; and reports each
# case whose standard output, standard error or status differ.
#   bench/compare_release.sh OLD NEW
# With a git revision in place of OLD (say v1.0, or a commit), that revision
# is built first in a folder of its own. A case listed in
# bench/compare_release.expected (its description, under the reason in a
# comment) is meant to differ: it must differ, and does not count as
# failed; a line with a * is a pattern of cases that may differ.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
work=$(mktemp -d "${TMPDIR:-/tmp}/letterfreq-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT

old=$1
new=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
if [ ! -x "$old" ]; then
    git -C "$root" worktree add --detach "$work/old-tree" "$old" >/dev/null 2>&1
    cmake -S "$work/old-tree" -B "$work/old-build" -DCMAKE_BUILD_TYPE=Release \
        -DLETTERFREQ_TESTS=OFF -DLETTERFREQ_BENCHMARKS=OFF >/dev/null
    cmake --build "$work/old-build" -j 2 --target letterfreq >/dev/null
    git -C "$root" worktree remove --force "$work/old-tree"
    old=$work/old-build/letterfreq
fi

# The corpus: the fixtures, and texts that cross the block sizes, in every
# encoding, with CR LF ends, a 0x1A, a byte-order mark, ill-formed UTF-8.
corpus=$work/corpus
mkdir "$corpus"
cp "$root"/tests/fixtures/*.txt "$corpus"/
python3 - "$corpus" <<'PY'
import random, sys
out = sys.argv[1]
rng = random.Random(17)
words = "и в не на быть он с что а по это она к но мы как из у который ёлка Ёж объём съешь Щука ЮНОСТЬ".split()
text = " ".join(rng.choice(words) + ("\r\n" if rng.random() < 0.1 else "") for _ in range(400000))
for name, codec in [("cp1251", "cp1251"), ("utf-8", "utf-8"), ("koi8-r", "koi8_r"),
                    ("cp866", "cp866"), ("iso-8859-5", "iso8859_5"), ("mac-cyrillic", "mac_cyrillic")]:
    data = text.encode(codec)
    open(f"{out}/big.{name}.txt", "wb").write(data)
    open(f"{out}/ended.{name}.txt", "wb").write(data[:70000] + b"\x1a" + data[70000:90000])
open(f"{out}/bom.txt", "wb").write(b"\xef\xbb\xbf" + text[:5000].encode())
open(f"{out}/illformed.txt", "wb").write(text[:3000].encode() + b"\xff\xe0\x80 \xd0" + text[:3000].encode())
open(f"{out}/crlf-split.txt", "wb").write(b"a" * 65535 + b"\r\n" + "ж".encode("cp1251") * 10)
open(f"{out}/binary.txt", "wb").write(bytes(rng.randrange(256) for _ in range(200000)))
PY

cases=$work/cases
: >"$cases"
for file in "$corpus"/*.txt; do
    for options in "" "-e cp1251" "-e utf-8" "-e koi8-r" "-s count -i" "--share=letters" \
        "--compare" "--chart" "-f csv" "-f json" "-f json --compare -s count" "-j 1" "-j 7"; do
        echo "$options $file" >>"$cases"
    done
done
echo "$corpus/big.cp1251.txt $corpus/sample.txt $corpus/empty.txt $corpus/missing.txt" >>"$cases"
echo "-f csv $corpus/sample.txt $corpus/big.utf-8.txt" >>"$cases"
echo "-f json $corpus/sample.txt $corpus/big.koi8-r.txt" >>"$cases"

run() {  # PROGRAM CASE-NUMBER OPTIONS...: output into $work/PROGRAM-N.*
    program=$1 label=$2
    shift 2
    status=0
    COLUMNS=100 LC_ALL=C "$program" "$@" >"$work/$label.out" 2>"$work/$label.err" || status=$?
    echo "$status" >"$work/$label.status"
}

expected=$here/compare_release.expected
failures=0
compare() {  # DESCRIPTION
    local differs=""
    for part in out err status; do
        cmp -s "$work/old.$part" "$work/new.$part" || differs="$differs $part"
    done
    # The description with the corpus's folder as the list writes it.
    local described=${1//$corpus/CORPUS}
    described=${described//$work/WORK}
    local listed="" line
    while IFS= read -r line; do
        case $line in "#"* | "") continue ;; esac
        if [ "$line" = "$described" ]; then
            listed=exact
        elif [[ $line == *"*"* && $described == $line ]]; then
            listed=${listed:-pattern}
        fi
    done <"$expected"
    if [ "$listed" = exact ] && [ -z "$differs" ]; then
        echo "listed as changed but the same: $described"
        failures=$((failures + 1))
    elif [ -z "$listed" ] && [ -n "$differs" ]; then
        echo "differs ($differs ): $described"
        failures=$((failures + 1))
    fi
}

count=0
while IFS= read -r line; do
    # shellcheck disable=SC2086  # the options are words
    run "$old" old $line
    run "$new" new $line
    compare "$line"
    count=$((count + 1))
done <"$cases"

# Standard input, a pipe on several threads, --merge of the JSON written.
for options in "" "-j 4" "-e utf-8 -j 4" "-f json"; do
    # shellcheck disable=SC2086
    cat "$corpus/big.utf-8.txt" | run "$old" old $options -
    cat "$corpus/big.utf-8.txt" | run "$new" new $options -
    compare "standard input $options"
    count=$((count + 1))
done
# Written by the old release, which both read.
"$old" -f json "$corpus"/sample.txt "$corpus"/big.cp866.txt >"$work/doc.json" || true
for options in "" "-f csv" "-f json" "-i -f json"; do
    # shellcheck disable=SC2086
    run "$old" old --merge $options "$work/doc.json"
    run "$new" new --merge $options "$work/doc.json"
    compare "--merge $options"
    count=$((count + 1))
done

# The dialogue: several files, a missing one, views, an encoding detected.
for options in "" "-e auto" "-s count --compare" "--chart -e utf-8"; do
    printf '%s\n1\n%s\n1\n%s\n1\n%s\n0\n' "$corpus/sample.txt" "$corpus/missing.txt" \
        "$corpus/big.koi8-r.txt" "$corpus/ended.utf-8.txt" >"$work/answers"
    # shellcheck disable=SC2086
    run "$old" old $options <"$work/answers"
    # shellcheck disable=SC2086
    run "$new" new $options <"$work/answers"
    compare "dialogue $options"
    count=$((count + 1))
done

echo "$((count - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
