#!/bin/sh
# README.ru.md is the user's half of README.md in Russian: its commands and
# its session are copies, so every line of its code blocks is one of the
# README's, the session block is the README's whole, and each links the other.
# Both option tables name every option of PROGRAM's --help, and README.md's
# Layout names every folder of the tree.
set -u
program=$1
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

# The long options of --help, each in the first column of both tables.
LC_ALL=C "$program" --help | grep -oE '^ +(-[A-Za-z], )?--[a-z0-9-]+' | grep -oE -- '--[a-z0-9-]+' >"$work/help"
[ -s "$work/help" ] || { echo "no option found in --help"; failed=1; }
for readme in "$english" "$russian"; do
    grep '^| `-' "$readme" | awk -F ' [|] ' '{ print $1 }' | grep -oE -- '--[a-z0-9-]+' | sort -u >"$work/table"
    sort -u "$work/help" | comm -23 - "$work/table" >"$work/untold"
    [ -s "$work/untold" ] && { echo "$(basename "$readme")'s table lacks:"; cat "$work/untold"; failed=1; }
done

# Each folder that git keeps files in, named as `FOLDER/` in the Layout.
if git -C "$here" rev-parse >/dev/null 2>&1; then
    sed -n '/^## Layout$/,/^## /p' "$english" >"$work/layout"
    git -C "$here" ls-files -z | tr '\0' '\n' | sed -n 's|^\([^/.][^/]*\)/.*|\1|p' | sort -u |
        while read -r folder; do
            grep -qF "\`$folder/" "$work/layout" || echo "the Layout does not name $folder/"
        done >"$work/unnamed"
    [ -s "$work/unnamed" ] && { cat "$work/unnamed"; failed=1; }
fi
exit $failed
