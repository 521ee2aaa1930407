#!/bin/sh
# letterfreq.exe in the user's interface language, which LANG sets under
# Wine: --help and a wrong option in Russian for a Russian interface (from
# the catalogue inside the .exe: it runs alone in a folder of its own),
# English for another. Redirected, the texts are Windows-1251; in a console
# (Wine's, in tmux) they show as Russian through the console layer, as the
# dialogue's do.
set -u
program=$1
command -v iconv >/dev/null || { echo "skipped: no iconv"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/letterfreq.exe"
run() {  # LANG, then the arguments
    language=$1
    shift
    env WINEDEBUG=-all LANG="$language" wine "$work/letterfreq.exe" "$@" 2>&1 | tr -d '\r' |
        iconv -f CP1251 -t UTF-8
}
failed=0
expect() {  # what, expected, got
    [ "$2" = "$3" ] || { echo "$1: expected '$2', got '$3'"; failed=1; }
}
expect "--help, Russian interface" "Использование: letterfreq [ПАРАМЕТР]… [ФАЙЛ]…" \
    "$(run ru_RU.UTF-8 --help | head -n 1)"
expect "--help, English interface" "Usage: letterfreq [OPTION]... [FILE]..." \
    "$(run en_US.UTF-8 --help | head -n 1)"
expect "a wrong option, Russian interface" "letterfreq: нераспознанный параметр «--bogus»
По команде «letterfreq --help» можно получить дополнительную информацию." \
    "$(run ru_RU.UTF-8 --bogus)"
expect "--version, Russian interface" "Лицензия MIT (Expat): <https://opensource.org/license/mit>." \
    "$(run ru_RU.UTF-8 --version | sed -n 3p)"

if command -v tmux >/dev/null; then
    . "$(dirname "$0")/../tmux_session.sh"
    new_socket
    tmux -S "$socket" -f /dev/null new-session -d -s t -x 100 -y 90 \
        "env WINEDEBUG=-all LANG=ru_RU.UTF-8 wine '$work/letterfreq.exe' --bogus; sleep 30"
    for _ in $(seq 10); do
        tmux -S "$socket" capture-pane -p -t t >"$work/screen" 2>/dev/null
        grep -q "^По команде «letterfreq --help» можно получить дополнительную информацию.$" \
            "$work/screen" && break
        sleep 1
    done
    grep -q "^letterfreq: нераспознанный параметр «--bogus»$" "$work/screen" ||
        { echo "the console shows no Russian message:"; cat "$work/screen"; failed=1; }
fi
exit $failed
