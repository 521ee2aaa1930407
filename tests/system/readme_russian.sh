#!/bin/sh
# README.ru.md is the user's half of README.md in Russian: its commands and
# its session are copies, so every line of its code blocks is one of the
# README's, the session block is the README's whole, and each links the other.
set -u
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")/../.." && pwd)
english=$here/README.md russian=$here/README.ru.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
code() { sed -n '/^```/,/^```/p' "$1" | grep -v '^```'; }
code "$english" | sort -u >"$work/english"
code "$russian" | sort -u >"$work/russian"
comm -13 "$work/english" "$work/russian" >"$work/foreign"
[ -s "$work/foreign" ] && { echo "README.ru.md's code that README.md lacks:"; cat "$work/foreign"; failed=1; }
grep -q '^apt-get install .* && cmake --preset release' "$work/russian" ||
    { echo "README.ru.md lacks the build command"; failed=1; }
grep -q '^apt-get install .* && cmake --workflow --preset default$' "$work/russian" ||
    { echo "README.ru.md lacks the test command"; failed=1; }
session() { sed -n '/^```text$/,/^```$/p' "$1"; }
session "$english" >"$work/english.session"
session "$russian" >"$work/russian.session"
[ -s "$work/english.session" ] || { echo "README.md has no session"; failed=1; }
cmp -s "$work/english.session" "$work/russian.session" ||
    { echo "the sessions differ:"; diff "$work/english.session" "$work/russian.session"; failed=1; }
grep -q '^По-русски: \[README\.ru\.md\](README\.ru\.md)' "$english" ||
    { echo "README.md does not link README.ru.md at its top"; failed=1; }
grep -q '(README\.md)' "$russian" || { echo "README.ru.md does not link README.md"; failed=1; }
exit $failed
