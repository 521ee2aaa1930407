#!/bin/sh
# The bash completion that the build wrote, as bash-completion runs it.
completion=$(dirname "$1")/letterfreq.bash-completion
[ -f "$completion" ] || { echo "skipped: no completion in this build"; exit 77; }
exec bash "$(dirname "$0")/../completion_check.sh" "$completion"
