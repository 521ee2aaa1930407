# Helpers for the terminal tests: the program in a tmux session, keys sent
# to it, and the screen read back. Sourced; expects $program and $work.
sessions=0
socket="$work/tmux.0"
fixtures=$(cd "$(dirname "$0")/../fixtures" && pwd)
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

# Each session gets a server of its own: a new session on a socket whose
# server is still shutting down fails.
new_socket() {
    tmux -S "$socket" kill-server 2>/dev/null
    sessions=$((sessions + 1))
    socket="$work/tmux.$sessions"
}

# The terminal is $width columns wide (100 unless set).
start() {
    new_socket
    rm -f "$work/status"
    tmux -S "$socket" -f /dev/null new-session -d -s t -x "${width:-100}" -y 90 \
        "cd '$fixtures' && env LC_ALL=C.UTF-8 TERM=xterm HOME='$work' '$program'; echo \$? >'$work/status'; sleep 30"
    wait_for "Введите путь к файлу с текстом"
}

keys() { tmux -S "$socket" send-keys -t t "$@"; }

status_is() {
    for _ in $(seq 100); do
        [ -s "$work/status" ] && break
        sleep 0.05
    done
    [ "$(cat "$work/status" 2>/dev/null)" = "$1" ] || fail "exit status $(cat "$work/status" 2>/dev/null), expected $1"
}

# The steps that both terminal tests take: the sample file's table on the
# screen, a cleared screen after going on, and the error line of a path
# that cannot be opened.
analyse_sample() {
    keys sample.txt Enter
    wait_for "Для выхода с программы введите 0"
    grep -q "^Результаты анализа:" "$work/screen" || fail "no heading"
    grep -q "^Буква *Число *Доля %" "$work/screen" || fail "no header"
    grep -q "^а *4 *4.65116" "$work/screen" || fail "no row for а"
    grep -q "^Ё *1 *1.16279" "$work/screen" || fail "no row for Ё"
}

go_on_to_a_cleared_screen() {
    keys 1 Enter
    wait_for "^Введите путь к файлу с текстом: *$"
    [ "$(head -1 "$work/screen")" = "Введите путь к файлу с текстом:" ] || fail "the screen was not cleared"
}

try_missing_file() {
    keys missing.txt Enter
    wait_for "Ошибка при открытии указанного файла!"
    wait_for "Для выхода с программы введите 0"
}
