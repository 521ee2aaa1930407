#!/bin/sh
# The Windows zip as a user unpacks it: the program, the README as text,
# the licence and the web page, and the program in it passes the Windows
# transcripts under Wine.
# Usage: tests/zip_check.sh ZIP
set -u
zip=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "$zip:"
unzip -l "$zip" || exit 1
unzip -q "$zip" -d "$work/unpacked" || exit 1
failed=0
for member in letterfreq.exe README.txt README.ru.txt LICENSE.txt web/index.html \
    web/worker-bundle.js web/app.js web/style.css; do
    [ -f "$work/unpacked/$member" ] || { echo "missing: $member"; failed=1; }
done
export WINEDEBUG=-all WINEPREFIX="$work/wineprefix"
{ wineboot --init && wineserver -w; } </dev/null >/dev/null 2>&1  # the prefix made before the first case
passed=0
for case in "$here"/transcripts/*.out; do
    case=${case%.out}
    [ -e "$case.posix" ] && continue
    if LETTERFREQ_RUNNER=wine LETTERFREQ_LINE_ENDS=crlf \
        sh "$here/transcript.sh" "$work/unpacked/letterfreq.exe" "$case" >"$work/log" 2>&1; then
        passed=$((passed + 1))
    elif [ $? -ne 77 ]; then
        echo "transcript $(basename "$case") failed:"
        cat "$work/log"
        failed=1
    fi
done
wineserver -k 2>/dev/null
echo "zip: $passed transcripts passed with the program from the zip"
exit $failed
