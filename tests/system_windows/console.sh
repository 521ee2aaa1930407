#!/bin/sh
# letterfreq.exe in a real console (Wine's, in tmux): the Windows-1251 texts
# show as Russian through the console layer, "cls" clears the window, and
# the error line reaches the screen from standard error, and a typed
# Cyrillic file name opens.
set -u
program=$1
command -v tmux >/dev/null || { echo "skipped: no tmux"; exit 77; }
work=$(mktemp -d)
. "$(dirname "$0")/../tmux_session.sh"

# The program in a console of its own, `width` columns wide, with the
# arguments that follow `pattern`: its screen once it shows `pattern`
# (within 10 seconds: the first start of Wine makes its prefix, which it
# keeps in the real home directory), and its status in $work/status.
run_in_console() {
    width=$1 pattern=$2
    shift 2
    new_socket
    tmux -S "$socket" -f /dev/null new-session -d -s t -x "$width" -y 90 \
        "cd '$fixtures' && env WINEDEBUG=-all LC_ALL=C.UTF-8 wine '$program' $*; echo \$? >'$work/status'; sleep 30"
    for _ in $(seq 40); do
        tmux -S "$socket" capture-pane -p -t t >"$work/screen" 2>/dev/null
        grep -q "$pattern" "$work/screen" && return 0
        sleep 0.25
    done
    return 1
}

start() {
    run_in_console 100 "Введите путь к файлу с текстом:" || fail "never shown: the path question"
}

start
analyse_sample
go_on_to_a_cleared_screen
try_missing_file
# A Cyrillic name typed at the question opens its file, whatever the
# console's input code page.
keys 1 Enter
wait_for "^Введите путь к файлу с текстом: *$"
keys образец.txt Enter
wait_for "Для выхода с программы введите 0"
grep -q "^а *4 *4.65116" "$work/screen" || fail "the Cyrillic name did not open its file"
# A name with a letter that Windows-1251 lacks opens no file, rather than
# the one with its look-alike (é as e).
printf '\377' >"$work/cafe.txt"
printf '\340' >"$work/café.txt"
keys 1 Enter
wait_for "^Введите путь к файлу с текстом: *$"
keys "Z:$(printf '%s' "$work" | tr / '\\')\\café.txt" Enter
wait_for "Для выхода с программы введите 0"
grep -q "^я *1" "$work/screen" && fail "café.txt opened cafe.txt"
grep -q "Ошибка при открытии указанного файла!" "$work/screen" || fail "no open error for café.txt"
keys 0 Enter
status_is 0

# CSV and JSON, UTF-8 as they are, reach the console as its characters.
run_in_console 60 "^образец.txt,а,4," -f csv -s count --top=1 образец.txt ||
    fail "the CSV did not reach the console as its characters"

# Bars that reach the console's edge (three of one share, each the
# longest) leave no empty row after them, which the console's wrap at its
# last column did.
run_in_console 60 "^и" --chart -s count --top=3 образец.txt || fail "no chart"
grep -A1 '^а' "$work/screen" | tail -1 | grep -q '^е' || fail "an empty row after a bar"
