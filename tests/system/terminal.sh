#!/bin/sh
# The program in a real terminal (tmux, UTF-8 locale): what a user sees at
# each step, and Ctrl-D at either question ending it with status 0.
set -u
program=$1
command -v tmux >/dev/null || { echo "skipped: no tmux"; exit 77; }
fixtures=$(cd "$(dirname "$0")/../fixtures" && pwd)
work=$(mktemp -d)
socket="$work/tmux"
trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

fail() { echo "$1"; echo "--- screen:"; cat "$work/screen"; exit 1; }

# Waits until the screen shows the text (a grep pattern), then keeps the screen in $work/screen.
wait_for() {
    for _ in $(seq 100); do
        tmux -S "$socket" capture-pane -p -t t >"$work/screen" 2>/dev/null
        grep -q -- "$1" "$work/screen" && return 0
        sleep 0.05
    done
    fail "never shown: $1"
}

start() {
    tmux -S "$socket" kill-server 2>/dev/null
    rm -f "$work/status"
    tmux -S "$socket" -f /dev/null new-session -d -s t -x 100 -y 90 \
        "cd '$fixtures' && env LC_ALL=C.UTF-8 TERM=xterm '$program'; echo \$? >'$work/status'; sleep 30"
    wait_for "Введите путь к файлу с текстом:"
}

keys() { tmux -S "$socket" send-keys -t t "$@"; }

status_is() {
    for _ in $(seq 100); do
        [ -s "$work/status" ] && break
        sleep 0.05
    done
    [ "$(cat "$work/status" 2>/dev/null)" = "$1" ] || fail "exit status $(cat "$work/status" 2>/dev/null), expected $1"
}

start
keys sample.txt Enter
wait_for "Для выхода с программы введите 0"
grep -q "^Результаты анализа:" "$work/screen" || fail "no heading"
grep -q "^Буква *Число *Доля %" "$work/screen" || fail "no header"
grep -q "^а *4 *4.65116" "$work/screen" || fail "no row for а"
grep -q "^Ё *1 *1.16279" "$work/screen" || fail "no row for Ё"

keys 1 Enter
wait_for "^Введите путь к файлу с текстом: *$"
[ "$(head -1 "$work/screen")" = "Введите путь к файлу с текстом:" ] || fail "the screen was not cleared"

keys missing.txt Enter
wait_for "Ошибка при открытии указанного файла!"
wait_for "Для выхода с программы введите 0"

keys C-d
status_is 0

start
keys C-d
status_is 0
