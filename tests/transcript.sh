#!/bin/sh
# Runs the program in tests/fixtures with NAME.in as its standard input and
# compares its standard output, standard error and exit status with NAME.out,
# NAME.err and NAME.status (0 when absent). NAME.env, when present, holds the
# locale variables to run under (LC_ALL=C by default).
set -u
program=$1
case=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

environment="LC_ALL=C"
[ -f "$case.env" ] && environment=$(cat "$case.env")
expected_status=0
[ -f "$case.status" ] && expected_status=$(cat "$case.status")

cd "$here/fixtures" || exit 1
env -i PATH="$PATH" $environment "$program" <"$case.in" >"$work/out" 2>"$work/err"
status=$?

failed=0
if ! cmp -s "$work/out" "$case.out"; then
    echo "standard output differs from $case.out:"
    diff "$case.out" "$work/out" | od -c | head -40
    failed=1
fi
expected_err=/dev/null
[ -f "$case.err" ] && expected_err="$case.err"
if ! cmp -s "$work/err" "$expected_err"; then
    echo "standard error differs from $expected_err:"
    od -c "$work/err" | head -20
    failed=1
fi
if [ "$status" != "$expected_status" ]; then
    echo "exit status $status, expected $expected_status"
    failed=1
fi
exit $failed
