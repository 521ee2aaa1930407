#!/bin/bash
# The Debian package as a user meets it: lintian finds nothing, it
# installs, the installed program counts a fixture and has its manual and
# its completion, speaks Russian under a Russian locale, and removing it
# leaves nothing behind.
# Usage: tests/package_check.sh PACKAGE.deb   (as root: it installs it)
set -euo pipefail
package=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "package: $*"; exit 1; }

lintian --fail-on error,warning "$package" ||
    fail "lintian has findings"
dpkg -i "$package"
files=$(dpkg -L letterfreq)

[ "$(command -v letterfreq)" = /usr/bin/letterfreq ] || fail "not on PATH"
counted=$(cd "$here/fixtures" && LC_ALL=C.UTF-8 letterfreq -f csv -e cp1251 sample.txt | tr -d "\r")
echo "$counted" | grep -qx 'sample.txt,а,4,4.65116,86,cp1251' || fail "the count: $counted"
[ "$(letterfreq --version | head -n 1)" = "letterfreq $(dpkg-query -W -f '${Version}' letterfreq)" ] ||
    fail "--version is not the package's"
[ -f /usr/share/locale/ru/LC_MESSAGES/letterfreq.mo ] || fail "no Russian catalogue"
if locale -a | grep -qix 'ru_RU.utf-\?8'; then
    [ "$(LANG=ru_RU.UTF-8 letterfreq --help | head -n 1)" = "Использование: letterfreq [ПАРАМЕТР]… [ФАЙЛ]…" ] ||
        fail "--help is not Russian under ru_RU.UTF-8"
fi
MANWIDTH=80 man --warnings -l /usr/share/man/man1/letterfreq.1.gz 2>&1 >/dev/null | grep . &&
    fail "the manual has warnings"
MANWIDTH=80 man letterfreq 2>/dev/null | grep -q -- '--ngrams' || fail "man letterfreq"
[ -f /usr/share/letterfreq/web/index.html ] || fail "no web page"
bash "$here/completion_check.sh" || fail "the completion"

dpkg -r letterfreq
left=""
while IFS= read -r path; do
    [ -f "$path" ] && left="$left $path"
done <<<"$files"
[ -z "$left" ] || fail "left behind:$left"
[ ! -e /usr/share/letterfreq ] || fail "left /usr/share/letterfreq"
dpkg -s letterfreq >/dev/null 2>&1 && fail "still installed"
echo "package: lintian clean, installed, counted, manual, completion and catalogue there, removed without a trace"
