#!/bin/sh
# The program in a real terminal (tmux, UTF-8 locale): what a user sees at
# each step, and Ctrl-D at either question ending it with status 0.
set -u
program=$1
command -v tmux >/dev/null || { echo "skipped: no tmux"; exit 77; }
work=$(mktemp -d)
. "$(dirname "$0")/../tmux_session.sh"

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
