#!/bin/sh
# The program in a real terminal (tmux, UTF-8 locale): what a user sees at
# each step, and Ctrl-D at either question ending it with status 0.
set -u
program=$1
command -v tmux >/dev/null || { echo "skipped: no tmux"; exit 77; }
work=$(mktemp -d)
. "$(dirname "$0")/../tmux_session.sh"

start
analyse_sample
go_on_to_a_cleared_screen
try_missing_file

keys C-d
status_is 0

start
keys C-d
status_is 0
