#!/bin/sh
# LETTERFREQ_READ: a regular file counted mapped counts what positional
# reads count, in every encoding, on one thread and on several, with
# n-grams, on a text past the size from which several threads share it; a
# pipe is never mapped; a name of no way of reading is refused.
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
. "$here/../refused_values.sh"

# 111 bytes doubled 17 times: 14 MB, past the 8 MiB from which threads share a file.
for encoding in utf-8 cp1251 koi8-r utf-16le; do
    cp "$here/../fixtures/pangram.$encoding.txt" "$work/$encoding.txt"
    for i in $(seq 17); do cat "$work/$encoding.txt" "$work/$encoding.txt" >"$work/twice" && mv "$work/twice" "$work/$encoding.txt"; done
done
for encoding in utf-8 cp1251 koi8-r utf-16le; do
    for options in "-j 1" "-j 4" "-j 4 -n 2"; do
        # shellcheck disable=SC2086 # the options are words
        LETTERFREQ_READ=positional "$program" $options -f csv "$work/$encoding.txt" >"$work/positional"
        # shellcheck disable=SC2086
        LETTERFREQ_READ=mapped "$program" $options -f csv "$work/$encoding.txt" >"$work/mapped" 2>"$work/err"
        status=$?
        [ "$status" = 0 ] && [ -s "$work/mapped" ] && cmp -s "$work/mapped" "$work/positional" ||
            { echo "$encoding, $options: status $status, or not the positional count"; failed=1; }
    done
done
LETTERFREQ_READ=mapped "$program" -f csv - <"$work/cp1251.txt" >"$work/piped" 2>"$work/err"
LETTERFREQ_READ=positional "$program" -f csv "$work/cp1251.txt" | sed "s|^$work/cp1251.txt,|-,|" >"$work/positional"
cmp -s "$work/piped" "$work/positional" || { echo "a pipe, mapped: not the file's count"; failed=1; }

refused_values LETTERFREQ_READ "unknown way of reading '%s' (valid: mapped, positional)" bogus Mapped mmap " mapped"
exit $failed
