#!/bin/bash
# The Debian package as a user meets it: lintian finds nothing, it
# installs, the installed program counts a fixture and has its manual (in
# English, and in Russian for a Russian locale) and its completion, speaks
# Russian under a Russian locale, and removing it leaves nothing behind.
# Usage: tests/package_check.sh PACKAGE.deb   (as root: it installs it)
set -euo pipefail
package=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "package: $*"; exit 1; }

lintian --fail-on error,warning "$package" ||
    fail "lintian has findings"
dpkg-deb -c "$package" | grep -q ' \./usr/share/man/ru/man1/letterfreq\.1\.gz$' ||
    fail "no Russian manual in the package"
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
MANWIDTH=80 man --warnings -l /usr/share/man/ru/man1/letterfreq.1.gz 2>&1 >/dev/null | grep . &&
    fail "the Russian manual has warnings"
# The Russian page where it is asked for, by -L or by the locale, and the
# English one elsewhere (each page read whole, so that man is never cut
# short by a pipe that grep closed).
page() { MANWIDTH=80 LANGUAGE= man "$@" letterfreq 2>/dev/null; }
grep -qx 'ПАРАМЕТРЫ' <<<"$(LC_ALL=C.UTF-8 page -L ru)" ||
    fail "man -L ru letterfreq is not the Russian manual"
if locale -a | grep -qix 'ru_RU.utf-\?8'; then
    grep -qx 'ПАРАМЕТРЫ' <<<"$(LC_ALL=ru_RU.UTF-8 page)" ||
        fail "man letterfreq under ru_RU.UTF-8 is not the Russian manual"
fi
grep -qx 'OPTIONS' <<<"$(LC_ALL=C.UTF-8 page)" ||
    fail "man letterfreq under C.UTF-8 is not the English manual"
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
echo "package: lintian clean, installed, counted, both manuals, completion and catalogue there, removed without a trace"
