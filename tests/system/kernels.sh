#!/bin/sh
# LETTERFREQ_KERNEL: each kernel that this processor runs counts what the
# best one counts, in UTF-8 and Windows-1251, on texts long enough for every
# vector path; one that it cannot run is refused, as is a name of none.
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
. "$here/../refused_values.sh"

for encoding in utf-8 cp1251; do
    for i in $(seq 2000); do cat "$here/../fixtures/pangram.$encoding.txt"; done >"$work/$encoding.txt"
done
runnable() {
    case $1 in
        scalar) return 0 ;;
        sse2) [ "$(uname -m)" = x86_64 ] ;;
        avx2) grep -qw avx2 /proc/cpuinfo ;;
        avx512) grep -w avx512bw /proc/cpuinfo | grep -w avx512vbmi | grep -qw avx512_vbmi2 ;;
    esac
}
for kernel in scalar sse2 avx2 avx512; do
    for encoding in utf-8 cp1251; do
        LETTERFREQ_KERNEL=$kernel "$program" -f csv "$work/$encoding.txt" >"$work/out" 2>"$work/err"
        status=$?
        if runnable $kernel; then
            "$program" -f csv "$work/$encoding.txt" >"$work/best"
            [ "$status" = 0 ] && cmp -s "$work/out" "$work/best" ||
                { echo "$kernel, $encoding: status $status, or not the best kernel's count"; failed=1; }
        else
            [ "$status" = 2 ] && [ ! -s "$work/out" ] &&
                [ "$(cat "$work/err")" = "letterfreq: LETTERFREQ_KERNEL: '$kernel' cannot run on this processor" ] ||
                { echo "$kernel, $encoding: status $status, $(cat "$work/err")"; failed=1; }
        fi
    done
done

refused_values LETTERFREQ_KERNEL "unknown kernel '%s' (valid: scalar, sse2, avx2, avx512)" bogus AVX2 " avx2"
exit $failed
