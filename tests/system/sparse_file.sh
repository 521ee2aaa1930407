#!/bin/sh
# A FILE operand larger than the memory the process may have (a sparse
# 16 GiB file under an address-space limit) is counted right, on threads,
# and standard input is counted as a file is.
set -u
program=$1
. "$(dirname "$0")/../limited_memory.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
truncate -s 16G "$work/huge.txt"
printf '\340\340\r\n' | dd of="$work/huge.txt" conv=notrunc status=none
printf '\r\n\377' | dd of="$work/huge.txt" bs=1 seek=$((16 * 1024 * 1024 * 1024 - 3)) conv=notrunc status=none
# 16 GiB less the two CR dropped before LF.
characters=$((16 * 1024 * 1024 * 1024 - 2))
out=$( (ulimit -v 500000 && "$program" -e cp1251 -f csv "$work/huge.txt") 2>"$work/err")
status=$?
[ "$status" = 0 ] || { echo "exit status $status"; cat "$work/err"; exit 1; }
echo "$out" | grep -q "^$work/huge.txt,а,2,.*,$characters,cp1251" || { echo "wrong count for а:"; echo "$out" | head -3; exit 1; }
echo "$out" | grep -q "^$work/huge.txt,я,1,.*,$characters,cp1251" || { echo "wrong count for я"; exit 1; }

# The same text through a pipe: the same row.
printf '\340\340\r\n\r\n\377' >"$work/small.txt"
from_file=$(LC_ALL=C "$program" -f csv -e cp1251 "$work/small.txt" | cut -d, -f2-)
from_pipe=$(cat "$work/small.txt" | LC_ALL=C "$program" -f csv -e cp1251 -j 3 - | cut -d, -f2-)
[ "$from_file" = "$from_pipe" ] || { echo "standard input counted otherwise than the file"; exit 1; }
exit 0
