#!/bin/sh
# One version, written in project() alone: --version, the man page and the
# JSON all name it, and --merge reads a document of any version.
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
version=$(sed -n 's/^project(letterfreq VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")
[ -n "$version" ] || { echo "no version in project()"; exit 1; }
failed=0
first=$("$program" --version | head -n 1)
[ "$first" = "letterfreq $version" ] || { echo "--version: $first"; failed=1; }
page=$(dirname "$program")/letterfreq.1
if [ -f "$page" ]; then
    grep -q "^\.TH LETTERFREQ 1 [^ ]* \"letterfreq $version\"" "$page" ||
        { echo "man page: $(grep '^\.TH' "$page")"; failed=1; }
fi
document=$(printf 'ёж' | "$program" -f json -)
case $document in
    "{\"version\":\"$version\",\"files\":["*) ;;
    *) echo "JSON: $document"; failed=1 ;;
esac
older=$(echo "$document" | sed "s/\"version\":\"$version\"/\"version\":\"0.9\"/")
[ "$(echo "$older" | "$program" --merge -f json)" = "$document" ] ||
    { echo "--merge of another version's document"; failed=1; }
exit $failed
