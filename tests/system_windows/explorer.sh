#!/bin/sh
# letterfreq.exe with a FILE, as Explorer starts it for a file dropped on
# it: in a console of its own (Wine's, in tmux) it waits for a key before
# the window closes, with a Russian prompt; in a console that a shell
# (cmd) shares it never waits.
set -u
program=$1
command -v tmux >/dev/null || { echo "skipped: no tmux"; exit 77; }
work=$(mktemp -d)
. "$(dirname "$0")/../tmux_session.sh"

run_in_console() {  # COMMAND: in a new tmux session, under Wine
    new_socket
    rm -f "$work/status"
    tmux -S "$socket" -f /dev/null new-session -d -s t -x 100 -y 90 \
        "cd '$fixtures' && env WINEDEBUG=-all LC_ALL=C.UTF-8 $1; echo \$? >'$work/status'; sleep 30"
}

# Its own console: the table, then the prompt, and it waits for the key.
run_in_console "wine '$program' sample.txt"
wait_for "Нажмите любую клавишу, чтобы закрыть окно."
grep -q "^а *4 *4.65116" "$work/screen" || fail "no table before the prompt"
sleep 1
[ -f "$work/status" ] && fail "it did not wait for the key"
keys x
status_is 0

# A console shared with cmd: the table, no prompt, no wait.
run_in_console "wine cmd /c '$(winepath -w "$program" 2>/dev/null || echo "$program")' sample.txt"
status_is 0
tmux -S "$socket" capture-pane -p -t t >"$work/screen"
grep -q "^а *4 *4.65116" "$work/screen" || fail "no table in the shared console"
grep -q "Нажмите любую клавишу" "$work/screen" && fail "it waited in a shared console"
exit 0
