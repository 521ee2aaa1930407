#!/bin/sh
# Runs the program in tests/fixtures with NAME.in as its standard input
# (nothing when absent) and the words of NAME.args as its arguments (none
# when absent), and compares its standard output, standard error and exit
# status with NAME.out, NAME.err and NAME.status (0 when absent). NAME.env,
# when present, holds the variables to run under (LC_ALL=C by default). LETTERFREQ_RUNNER
# names a program to run it with (wine); LETTERFREQ_LINE_ENDS=crlf expects
# CR LF line ends, as a Windows program writes them, unless NAME.binary says
# the output keeps its own. LETTERFREQ_MESSAGES=LOCALE runs the case with
# LC_MESSAGES=LOCALE, the case's own locale for everything else: the
# dialogue and every standard output stay as they are in any language, and
# only a command line's messages on standard error (not compared then) may
# change. A case whose NAME.translated says that its output is the program's
# own words is not run so.
set -u
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
program=$(absolute "$1")
case=$(absolute "$2")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

environment="LC_ALL=C"
[ -f "$case.env" ] && environment=$(cat "$case.env")
compare_err=yes
if [ -n "${LETTERFREQ_MESSAGES:-}" ]; then
    if [ -f "$case.translated" ]; then
        echo "skipped: its output is translated"
        exit 77
    fi
    # LC_ALL would decide LC_MESSAGES too: as LANG it leaves it to the one given.
    environment="$(echo "$environment" | sed 's/\(^\| \)LC_ALL=/\1LANG=/g') LC_MESSAGES=$LETTERFREQ_MESSAGES"
    [ -f "$case.args" ] && compare_err=no
fi
# A locale that this machine lacks skips the case (.ci/run generates them).
for setting in $environment; do
    case "$setting" in LC_*=* | LANG=*) ;; *) continue ;; esac
    wanted=$(echo "${setting#*=}" | tr 'A-Z' 'a-z' | tr -d '-')
    [ "$wanted" = c ] && continue
    if ! locale -a | tr 'A-Z' 'a-z' | tr -d '-' | grep -qx "$wanted"; then
        echo "skipped: no locale ${setting#*=} here"
        exit 77
    fi
done
arguments=""
[ -f "$case.args" ] && arguments=$(cat "$case.args")
input=/dev/null
[ -f "$case.in" ] && input="$case.in"
expected_status=0
[ -f "$case.status" ] && expected_status=$(cat "$case.status")

cd "$here/fixtures" || exit 1
expected_out="$case.out"
expected_err="$case.err"
[ -f "$expected_err" ] || expected_err=/dev/null
if [ "${LETTERFREQ_LINE_ENDS:-lf}" = crlf ] && [ ! -f "$case.binary" ]; then
    perl -pe 's/\n/\r\n/' "$expected_out" >"$work/expected.out"
    perl -pe 's/\n/\r\n/' "$expected_err" >"$work/expected.err"
    expected_out="$work/expected.out"
    expected_err="$work/expected.err"
fi

env -i PATH="$PATH" HOME="$HOME" ${WINEPREFIX:+WINEPREFIX="$WINEPREFIX"} WINEDEBUG=-all \
    $environment ${LETTERFREQ_RUNNER:-} "$program" $arguments <"$input" >"$work/out" 2>"$work/err"
status=$?

failed=0
if ! cmp -s "$work/out" "$expected_out"; then
    echo "standard output differs from $expected_out:"
    cmp "$work/out" "$expected_out"
    failed=1
fi
if [ "$compare_err" = yes ] && ! cmp -s "$work/err" "$expected_err"; then
    echo "standard error differs from $expected_err:"
    od -c "$work/err" | head -20
    failed=1
fi
if [ "$status" != "$expected_status" ]; then
    echo "exit status $status, expected $expected_status"
    failed=1
fi
exit $failed
