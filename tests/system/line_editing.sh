#!/bin/sh
# Line editing at the questions in a real terminal: Tab completes a file
# name, Up recalls an earlier line of the same question, the arrows, Home, End and Delete edit in
# the middle of the line, the question stays in front of the typing, and
# both are drawn again after Ctrl-Z.
set -u
program=$1
command -v tmux >/dev/null || { echo "skipped: no tmux"; exit 77; }
[ "${LETTERFREQ_EDITS_LINES:-0}" = 1 ] || { echo "skipped: built without libedit"; exit 77; }
work=$(mktemp -d)
. "$(dirname "$0")/../tmux_session.sh"

question="Введите путь к файлу с текстом:"
answer_question="Для выхода с программы введите 0"
row="^а *4 *4.65116"

start
keys samp Tab
wait_for "^$question sample.txt$"
keys Enter
wait_for "$answer_question"
grep -q "$row" "$work/screen" || fail "Tab did not complete to sample.txt"

# Each question has its own history: Up recalls the path at the path
# question, the answer at the answer question.
keys 1 Enter
wait_for "^$question *$"
keys Up
wait_for "^$question sample.txt$"
keys Enter
wait_for "$answer_question"
grep -q "$row" "$work/screen" || fail "Up did not recall sample.txt"
keys Up
wait_for "$answer_question.* 1$"
keys C-u

keys 1 Enter
wait_for "^$question *$"
keys ampl.txtZ Home s Right Right Right Right e End Left Delete
wait_for "^$question sample.txt$"
keys Enter
wait_for "$answer_question"
grep -q "$row" "$work/screen" || fail "editing in the middle of the line went wrong"

# Tab inserts only what the dialogue opens: "~/" stays and is opened in the
# home directory; a name with a blank is listed on the second Tab, and only
# the part before the blank is inserted, with no escape.
mkdir "$work/blank"
printf '\340\340\340' >"$work/notes.txt"
printf '\340' >"$work/blank/my file.txt"
keys 1 Enter
wait_for "^$question *$"
keys "~/no" Tab
wait_for "^$question ~/notes.txt *$"
keys Enter
wait_for "$answer_question"
grep -q "^а *3 *100" "$work/screen" || fail "~/notes.txt was not opened"
keys 1 Enter
wait_for "^$question *$"
keys "$work/blank/m" Tab Tab
wait_for "/blank/my file.txt *$"
wait_for "^$question $work/blank/my$"
keys C-u sample.txt Enter
wait_for "$answer_question"

# Back from Ctrl-Z, after the shell wrote its lines, the question and what
# was typed are drawn again below them, and the typing goes on. (Stopped
# by SIGSTOP and the shell's lines written here: the session's shell has no
# job control, and its terminal's stop signals would be dropped.)
keys 1 Enter
wait_for "^$question *$"
keys sampl
wait_for "^$question sampl$"
shell=$(tmux -S "$socket" display -p -t t '#{pane_pid}')
dialogue=$(cat "/proc/$shell/task/$shell/children")  # the shell's one child, by env's exec
tty=$(tmux -S "$socket" display -p -t t '#{pane_tty}')
kill -STOP "$dialogue"
printf '\n[1]+  Stopped  letterfreq\n$ fg\nletterfreq\n' >"$tty"
kill -CONT "$dialogue"
redrawn() {  # the question and the typing on a line below the shell's
    tmux -S "$socket" capture-pane -p -t t >"$work/screen"
    sed -n '/^letterfreq$/,$p' "$work/screen" | grep -q "^$question sampl$"
}
for _ in $(seq 100); do redrawn && break; sleep 0.05; done
redrawn || fail "after Ctrl-Z the question and the typing were not drawn again"
keys e.txt Enter
wait_for "$answer_question"
grep -q "$row" "$work/screen" || fail "after Ctrl-Z the typing did not go on"

# Words after the first still feed the following reads: " 0" answers.
keys 1 Enter
wait_for "^$question *$"
keys "sample.txt 0" Enter
status_is 0
