#!/bin/sh
# Input and limits that once ended the program by abort or made it take
# time and memory out of all proportion: many threads under an address-space
# limit, a huge COLUMNS, a pipe with no place to cut it, many jobs on a pipe.
# Each gives the right output, or the memory message with status 1, and the
# next FILE is still counted; never an abort.
set -u
program=$1
. "$(dirname "$0")/../limited_memory.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
failed=0
fail() { echo "$1"; failed=1; }

head -c $((64 << 20)) /dev/zero | tr '\0' '\340' >"$work/big.txt"
printf '\340\341' >"$work/small.txt"
for limit in 20000 40000 80000 400000; do
    (ulimit -v $limit && "$program" -j 64 -e cp1251 -f csv "$work/big.txt" "$work/small.txt") \
        >"$work/out" 2>"$work/err"
    status=$?
    grep -q "^$work/small.txt,б,1," "$work/out" || fail "-j 64 under $limit KiB: small.txt not counted"
    case $status in
        0) grep -q "^$work/big.txt,а,$((64 << 20))," "$work/out" ||
            fail "-j 64 under $limit KiB: wrong count" ;;
        1) grep -qx "letterfreq: $work/big.txt: Cannot allocate memory" "$work/err" ||
            fail "-j 64 under $limit KiB: $(cat "$work/err")" ;;
        *) fail "-j 64 under $limit KiB: status $status" ;;
    esac
done
# The dialogue under the same limit: the memory message, and it goes on.
printf '%s\n1\n%s\n0\n' "$work/big.txt" "$work/small.txt" >"$work/answers"
(ulimit -v 40000 && "$program" <"$work/answers") >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 0 ] || fail "the dialogue under 40000 KiB: status $status"
grep -q "$(printf '^\341\t1\t50$')" "$work/out" || fail "the dialogue did not go on"

# A width no screen has is bounded; one that is no width at all is none.
printf '\340\341\342' >"$work/three.txt"
for columns in 100000000000 100000000 18446744073709551615 999999999999999999999; do
    COLUMNS=$columns timeout 20 "$program" --chart "$work/three.txt" >"$work/out" 2>&1
    status=$?
    [ "$status" = 0 ] || fail "COLUMNS=$columns: status $status"
    [ "$(wc -c <"$work/out")" -lt 20000 ] || fail "COLUMNS=$columns: $(wc -c <"$work/out") bytes"
    grep -q '#' "$work/out" || fail "COLUMNS=$columns: no bars"
done

# Pipes with no clean cut for a long way: linear in time, bounded in memory.
head -c 100000000 /dev/zero | tr '\0' '\r' |
    (ulimit -v 400000 && timeout 30 "$program" -f csv -e cp1251 -j 4 -) >"$work/out" 2>&1 ||
    fail "100 MB of CR on 4 threads: $(tail -1 "$work/out")"
grep -q ",100000000,cp1251" "$work/out" || fail "100 MB of CR: wrong count"
head -c 40000000 /dev/zero | tr '\0' '\200' |
    (ulimit -v 400000 && timeout 30 "$program" -f csv -e utf-8 -j 4 -) >"$work/out" 2>&1 ||
    fail "40 MB of 0x80 on 4 threads: $(tail -1 "$work/out")"
grep -q ",40000000,utf-8" "$work/out" || fail "40 MB of 0x80: wrong count"
# Many jobs hold nothing before the input comes.
printf x | (ulimit -v 100000 && "$program" -j 1024 -f csv -) >"$work/out" 2>&1 ||
    fail "-j 1024 on one byte: $(tail -1 "$work/out")"
# A document of 20,000 files (50 MB), as the corpus job's batches make
# them, is read as it comes: the total needs the counts, not the document.
repeated() {  # DOCUMENT COPIES OUT: a document of the first file of DOCUMENT, COPIES times
    python3 - "$@" <<'EOF_PY'
import json, sys
document = json.load(open(sys.argv[1]))
entry = json.dumps(document["files"][0], ensure_ascii=False, separators=(",", ":"))
with open(sys.argv[3], "w") as out:
    out.write('{"files":[' + ",".join([entry] * int(sys.argv[2])) + "]}")
EOF_PY
}
"$program" -f json "$work/small.txt" >"$work/one.json"
repeated "$work/one.json" 20000 "$work/many.json"
(ulimit -v 150000 && "$program" --merge -f csv "$work/many.json") >"$work/out" 2>&1 ||
    fail "--merge of 20,000 files under 150000 KiB: $(tail -1 "$work/out")"
grep -q "^,б,20000," "$work/out" || fail "--merge of 20,000 files: wrong total"
# Listed in JSON, each file is written as it is read: 2,000 files of
# triples (287 KiB each when held) in 150000 KiB.
"$program" -n 3 -f json "$work/small.txt" >"$work/one.json"
repeated "$work/one.json" 2000 "$work/triples.json"
(ulimit -v 150000 && "$program" --merge -n 3 -f json "$work/triples.json") >"$work/out" 2>&1 ||
    fail "--merge -f json of 2,000 files of triples under 150000 KiB: $(tail -c 200 "$work/out")"
[ "$(grep -o '"file":' "$work/out" | wc -l)" = 2000 ] || fail "--merge -f json: not every file listed"
exit $failed
