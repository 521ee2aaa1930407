#!/bin/sh
# A name with control characters is quoted in an error's line, as a shell
# takes it back. A file name in the locale's encoding goes to CSV and JSON
# in UTF-8, and a byte that the locale cannot convert is one U+FFFD, not
# the whole name.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A newline, an escape, a tab and a quote, DEL and UTF-8's CSI; a plain
# name stays as it is.
"$program" "$work/$(printf 'a\nb\033c')" "$work/$(printf "it's\t")" \
    "$work/$(printf 'd\177\302\233x')" "$work/plain" >/dev/null 2>"$work/err"
status=$?
expected=$(printf "%s\n" "letterfreq: '$work/a'\$'\\n''b'\$'\\033''c': No such file or directory" \
    "letterfreq: '$work/it'\\''s'\$'\\t': No such file or directory" \
    "letterfreq: '$work/d'\$'\\177\\302\\233''x': No such file or directory" \
    "letterfreq: $work/plain: No such file or directory")
[ "$status" = 1 ] && [ "$(cat "$work/err")" = "$expected" ] ||
    { printf "status %s, expected:\n%s\ngot:\n" "$status" "$expected"; cat "$work/err"; exit 1; }
# The same quoting in the heading of each file's table.
printf '\340' >"$work/$(printf 'a\nb\033c')"
printf '\340' >"$work/plain"
"$program" "$work/$(printf 'a\nb\033c')" "$work/plain" | grep '^==> ' >"$work/headings"
expected=$(printf "%s\n" "==> '$work/a'\$'\\n''b'\$'\\033''c' <==" "==> $work/plain <==")
[ "$(cat "$work/headings")" = "$expected" ] ||
    { printf "headings, expected:\n%s\ngot:\n" "$expected"; cat "$work/headings"; exit 1; }
locale -a | tr 'A-Z' 'a-z' | grep -qx 'ru_ru.cp1251' || { echo "skipped: no ru_RU.CP1251"; exit 77; }
# "файл" and 0x98, which Windows-1251 leaves without a character.
name=$(printf '\364\340\351\353\230.txt')
printf '\340' >"$work/$name"
cd "$work" || exit 1
LC_ALL=ru_RU.CP1251 "$program" -f csv "$name" >"$work/out.csv" 2>"$work/err"
expected=$(printf 'файл\357\277\275.txt,а,1,')
grep -q "^$expected" "$work/out.csv" || { echo "CSV:"; head -3 "$work/out.csv"; cat "$work/err"; exit 1; }
LC_ALL=ru_RU.CP1251 "$program" -f json "$name" >"$work/out.json"
grep -q "\"file\":\"файл$(printf '\357\277\275').txt\"" "$work/out.json" || {
    echo "JSON:"; head -c 200 "$work/out.json"; exit 1; }
exit 0
