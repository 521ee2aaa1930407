# Sourced by the tests of a variable that forces a way of counting
# (LETTERFREQ_READ, LETTERFREQ_KERNEL). `refused_values VARIABLE REASON
# VALUE...` runs `VARIABLE=VALUE $program --version` for each value and
# wants status 2, nothing on standard output, and "letterfreq: VARIABLE:
# REASON" on standard error, the value in place of REASON's %s; on a fault
# it says so and sets failed=1. Its files go in $work.
refused_values() {
    variable=$1
    reason=$2
    shift 2
    for value in "$@"; do
        env "$variable=$value" "$program" --version >"$work/out" 2>"$work/err"
        status=$?
        # shellcheck disable=SC2059 # the reason is the format
        expected="letterfreq: $variable: $(printf "$reason" "$value")"
        [ "$status" = 2 ] && [ ! -s "$work/out" ] && [ "$(cat "$work/err")" = "$expected" ] ||
            { echo "$variable='$value': status $status, $(cat "$work/err")"; failed=1; }
    done
}
