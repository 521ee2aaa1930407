#!/bin/sh
# Standard streams that fail or are not ready: a read error is reported and
# ends with status 1 (not taken for the end of the input), a non-blocking
# input is waited for, and output that cannot be written is explained.
set -u
program=$1
fixtures=$(cd "$(dirname "$0")/../fixtures" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$fixtures" || exit 1
failed=0

expect() {  # NAME STATUS EXPECTED-STATUS ERR-FILE EXPECTED-ERR
    if [ "$2" != "$3" ] || [ "$(cat "$4")" != "$5" ]; then
        echo "$1: status $2 (expected $3), standard error:"
        cat "$4"
        failed=1
    fi
}

LC_ALL=C "$program" <. >"$work/out" 2>"$work/err"
expect "a directory as input" $? 1 "$work/err" "letterfreq: standard input: Is a directory"

printf 'sample.txt\n0\n' | LC_ALL=C "$program" >/dev/full 2>"$work/err"
expect "a full device as output" $? 1 "$work/err" \
    "letterfreq: standard output: No space left on device"

# --help and --version are written in the console's encoding, whatever
# the locale, and a full device fails them as it fails a table.
for locale in C C.UTF-8; do
    for option in --help --version; do
        LC_ALL=$locale "$program" $option >/dev/full 2>"$work/err"
        expect "$option to a full device under $locale" $? 1 "$work/err" \
            "letterfreq: standard output: No space left on device"
    done
done

# Every front end that writes standard output fails on a full device in
# every locale, the console's conversion or not: status 1 and a reason.
"$program" -f json sample.txt >"$work/full.json"
for locale in C C.UTF-8 ru_RU.UTF-8 ru_RU.KOI8-R; do
    locale -a | tr 'A-Z' 'a-z' | tr -d '-' | grep -qx "$(echo "$locale" | tr 'A-Z' 'a-z' | tr -d '-')" ||
        [ "$locale" = C ] || continue
    while IFS='|' read -r name options; do
        printf 'sample.txt\n0\n' | LC_ALL=$locale "$program" $options >/dev/full 2>"$work/err"
        status=$?
        [ "$status" = 1 ] && grep -q "^letterfreq: standard output: " "$work/err" ||
            { echo "$name to a full device under $locale: status $status"; cat "$work/err"; failed=1; }
    done <<EOF_FRONT_ENDS
a table|sample.txt
a CSV|-f csv sample.txt
a merge|--merge $work/full.json
a solve|--solve sample.txt
the dialogue|
EOF_FRONT_ENDS
done

# The write that fails while later documents are still to be read keeps
# its reason, which their reading would otherwise clear.
LC_ALL=C "$program" --merge -f json "$work/full.json" "$work/full.json" >/dev/full 2>"$work/err"
expect "a merge of two documents to a full device" $? 1 "$work/err" \
    "letterfreq: standard output: No space left on device"

printf 'sample.txt\n0\n' | LC_ALL=C "$program" 2>"$work/err" >&-
expect "a closed output" $? 1 "$work/err" "letterfreq: standard output: Bad file descriptor"

# The input arrives a while after the program has started on a
# non-blocking pipe.
(sleep 1; printf 'sample.txt\n0\n') |
    perl -MFcntl -e 'fcntl(STDIN, F_SETFL, O_NONBLOCK) or die; exec @ARGV' \
        env LC_ALL=C "$program" >"$work/out" 2>"$work/err"
expect "a non-blocking input" $? 0 "$work/err" ""
grep -q "^$(printf '\340\t4\t4.65116')$" "$work/out" || {
    echo "a non-blocking input: no table"
    failed=1
}
# The same for every front end that reads standard input: a count of it, a
# merge of a document from it, and a list of names from it.
"$program" -f json sample.txt >"$work/sample.json"
printf 'sample.txt\0' >"$work/names"
while IFS='|' read -r name input options row; do
    (sleep 1; cat "$input") |
        perl -MFcntl -e 'fcntl(STDIN, F_SETFL, O_NONBLOCK) or die; exec @ARGV' \
            env LC_ALL=C "$program" $options >"$work/out" 2>"$work/err"
    expect "$name from a non-blocking input" $? 0 "$work/err" ""
    grep -q "^$row" "$work/out" || { echo "$name from a non-blocking input: no row $row"; failed=1; }
done <<EOF_CASES
a count|sample.txt|-f csv -|-,а,4,
a merge|$work/sample.json|--merge -f csv -|,а,4,
a list of names|$work/names|--files0-from=- -f csv|sample.txt,а,4,
EOF_CASES

# A regular file as standard input is read from where its position stands
# (a line that the shell read before is not counted) and left at its end
# (a second - is empty), however it is read: large enough for threads.
{ printf '\306\306\306\n'; yes "$(printf '\340\341\342')" | head -n 3500000; } >"$work/large.txt"
tail -n +2 "$work/large.txt" | "$program" -e cp1251 -f csv - | grep '^-,' >"$work/rest.csv"
for read in positional mapped; do
    for jobs in 1 4; do
        { head -n 1 >/dev/null; LETTERFREQ_READ=$read "$program" -j $jobs -e cp1251 -f csv - -; } \
            <"$work/large.txt" >"$work/out" 2>"$work/err"
        expect "a file's rest, $read on $jobs threads" $? 0 "$work/err" ""
        # The first - as the rest alone, the second empty.
        grep '^-,' "$work/out" | head -n 66 | cmp -s - "$work/rest.csv" &&
            grep -q '^-,а,0,0,0,' "$work/out" || {
            echo "a file's rest, $read on $jobs threads:"; grep ',а,' "$work/out"; failed=1; }
    done
done
exit $failed
