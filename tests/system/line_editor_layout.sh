#!/bin/sh
# The question and the line being edited in a real terminal of any width:
# the question shows once, also when it is wider than the terminal, and the
# line stays in place when the terminal is resized during editing.
set -u
program=$1
command -v tmux >/dev/null || { echo "skipped: no tmux"; exit 77; }
[ "${LETTERFREQ_EDITS_LINES:-0}" = 1 ] || { echo "skipped: built without libedit"; exit 77; }
work=$(mktemp -d)
. "$(dirname "$0")/../tmux_session.sh"

# The continue question as it shows at a width, cut into rows with the
# typing after it, under the last row of the table.
question_rows() {
    echo "Ё       1       1.16279"
    printf '%s' "Для выхода с программы введите 0, для продолжения работы - что-нибудь другое: $2" |
        WIDTH=$1 perl -CSA -ne 'print substr($_, 0, $ENV{WIDTH}, "") . "\n" while length' 
}

# The screen's last rows, trailing blanks dropped, against the expected ones.
screen_ends_with() {
    rows=$(printf '%s\n' "$2" | wc -l)
    tmux -S "$socket" capture-pane -p -t t | sed 's/ *$//' | grep -v '^$' | tail -n "$rows" >"$work/tail"
    printf '%s\n' "$2" | sed 's/ *$//' >"$work/expected"
    cmp -s "$work/tail" "$work/expected" || {
        echo "$1:"; echo "--- expected:"; cat "$work/expected"; echo "--- screen:"; cat "$work/tail"
        exit 1
    }
}

for width in 30 50 120; do
    start
    keys sample.txt Enter
    wait_for "^Ё *1 *1.16279"
    keys abc
    sleep 0.3
    screen_ends_with "at $width columns" "$(question_rows "$width" abc)"
    keys C-u C-d
    status_is 0
done

# Resized from 100 to 50 columns in the middle of editing, then edited at
# both ends of the line.
width=100
start
keys sample.txt Enter
wait_for "^Ё *1 *1.16279"
keys abc
sleep 0.3
tmux -S "$socket" resize-window -t t -x 50 -y 90
sleep 0.3
keys Z C-a Q
sleep 0.3
screen_ends_with "after a resize to 50 columns" "$(question_rows 50 QabcZ)"
keys C-u C-d
status_is 0

# A return from Ctrl-Z (SIGCONT) while the dialogue is busy with a file, here
# one that waits on a FIFO: the question that follows is drawn once, below
# the table, also where it takes two rows; the return was once taken for
# one during the typing, and half the question drawn again.
width=40
start
mkfifo "$work/fifo"
keys "$work/fifo" Enter
pid=$(pgrep -P "$(tmux -S "$socket" display -p -t t '#{pane_pid}')")
[ -n "$pid" ] || fail "no program in the pane"
# Held in the FIFO's open, past the line editor, before the signal.
for _ in $(seq 100); do
    grep -q wait_for_partner "/proc/$pid/wchan" 2>/dev/null && break
    sleep 0.05
done
grep -q wait_for_partner "/proc/$pid/wchan" || fail "the program never waited for the FIFO"
kill -CONT "$pid"
printf '\341\342\340' >"$work/fifo"
wait_for "^Для выхода"
sleep 0.3
screen_ends_with "after a return while counting" "$(printf 'Ё       0       0\n'; question_rows 40 '' | tail -n +2)"
keys C-u C-d
status_is 0
