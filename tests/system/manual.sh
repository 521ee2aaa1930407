#!/bin/sh
# The manual page as man shows it: no troff warning, no markup left in the
# text, and the version that --version prints.
set -u
program=$1
page=$(dirname "$program")/letterfreq.1
command -v man >/dev/null || { echo "skipped: no man"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" >"$work/page" 2>"$work/warnings"
[ -s "$work/warnings" ] && { echo "warnings:"; cat "$work/warnings"; exit 1; }
grep -n 'reasonR\|\\f' "$work/page" && { echo "markup in the text"; exit 1; }
# Every option that --help lists has its paragraph (the Russian page is
# held to this one's options by manual_russian.sh).
for option in $(LC_ALL=C "$program" --help | grep -oE -- '--[a-z0-9-]+' | sort -u); do
    grep -qE -- "^ +(-[A-Za-z], )?$option(\[?=|\$)" "$work/page" ||
        { echo "no paragraph for $option"; exit 1; }
done
version=$("$program" --version | cut -d' ' -f2)
tail -1 "$work/page" | grep -q "^letterfreq $version " || {
    echo "the page is of another version than $version:"; tail -1 "$work/page"; exit 1; }
exit 0
