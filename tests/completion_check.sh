#!/bin/bash
# Tab completion of letterfreq as bash-completion runs it: the options, the
# values of --encoding, --sort, --share, --format, --ngrams and --solve=,
# file names, and only JSON files (and folders) after --merge and for
# --compare=.
# Usage: tests/completion_check.sh [COMPLETION_FILE]   (none: the one installed)
set -u
[ -f /usr/share/bash-completion/bash_completion ] || { echo "skipped: no bash-completion"; exit 77; }
# shellcheck disable=SC1091
. /usr/share/bash-completion/bash_completion
if [ $# -gt 0 ]; then
    # shellcheck disable=SC1090
    . "$1"
else
    _completion_loader letterfreq
fi
complete -p letterfreq >/dev/null 2>&1 || { echo "no completion for letterfreq"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch a.txt b.json c.json
mkdir folder
failed=0
completes() {  # EXPECTED WORD...: what Tab offers after the words (the last one being typed)
    local expected=$1
    shift
    COMP_WORDS=(letterfreq "$@")
    COMP_CWORD=$#
    COMP_LINE="letterfreq $*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _letterfreq letterfreq "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
    if [ "$got" != "$expected " ]; then
        echo "letterfreq $*<Tab>: got '$got', expected '$expected '"
        failed=1
    fi
}
completes "--encoding=" --enc
completes "koi8-r" --encoding koi
completes "utf-16be utf-16le utf-8" --encoding=utf
completes "alphabet count" -s ""
completes "characters letters" --share=
completes "csv" --format c
completes "1 2 3" -n ""
completes "--merge" --mer
completes "a.txt b.json c.json folder" ""
completes "b.json c.json folder" --merge ""
# An optional value only after '=': a word after the bare option is a FILE.
completes "--solve --solve=" --sol
completes "affine auto" --solve=a
completes "a.txt b.json c.json folder" --solve ""
completes "b.json c.json folder" --compare=
completes "a.txt b.json c.json folder" --compare ""
exit $failed
