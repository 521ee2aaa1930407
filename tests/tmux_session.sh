# Helpers for the terminal tests: the program in a tmux session, keys sent
# to it, and the screen read back. Sourced; expects $program and $work.
socket="$work/tmux"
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

start() {
    tmux -S "$socket" kill-server 2>/dev/null
    rm -f "$work/status"
    tmux -S "$socket" -f /dev/null new-session -d -s t -x 100 -y 90 \
        "cd '$fixtures' && env LC_ALL=C.UTF-8 TERM=xterm HOME='$work' '$program'; echo \$? >'$work/status'; sleep 30"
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
