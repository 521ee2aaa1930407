#!/bin/sh
# --merge: the total of documents written in parts equals, byte for byte,
# the total that one run over all the files prints, in each format and
# under view options; a document that cannot be added is reported with
# status 1 and nothing on standard output.
set -u
program=$1
fixtures=$(cd "$(dirname "$0")/../fixtures" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$fixtures" || exit 1
export LC_ALL=C
failed=0
fail() { echo "$1"; failed=1; }

all="sample.txt pangram.koi8-r.txt pangram.utf-8.txt short.txt empty.txt pangram.cp866.txt"
"$program" -f json sample.txt pangram.koi8-r.txt >"$work/part1.json"
"$program" -f json pangram.utf-8.txt >"$work/part2.json"
"$program" -f json short.txt empty.txt pangram.cp866.txt >"$work/part3.json"
for format in table csv json; do
    for view in "" "--sort=count --ignore-case" "--share=letters --chart" "--compare"; do
        # shellcheck disable=SC2086
        "$program" -f "$format" $view $all >"$work/direct" 2>&1
        # shellcheck disable=SC2086
        "$program" --merge -f "$format" $view "$work/part1.json" - "$work/part3.json" \
            <"$work/part2.json" >"$work/merged" 2>&1 || fail "$format $view: merge failed"
        case $format in
            table) sed -n '/^=== /,$p' "$work/direct" >"$work/expected" ;;
            csv) { head -1 "$work/direct"; grep '^,' "$work/direct"; } >"$work/expected" ;;
            json) cp "$work/direct" "$work/expected" ;;
        esac
        cmp -s "$work/merged" "$work/expected" || fail "$format $view: the merged total differs"
    done
done

# What cannot be added: each gets one line and status 1, and no total.
big=10000000000000000000
letters() {  # COUNT-OF-а: the 66 letters, а with that count
    printf '{"letter":"а","count":%s}' "$1"
    for letter in б в г д е ж з и й к л м н о п р с т у ф х ц ч ш щ ъ ы ь э ю я \
        А Б В Г Д Е Ж З И Й К Л М Н О П Р С Т У Ф Х Ц Ч Ш Щ Ъ Ы Ь Э Ю Я ё Ё; do
        printf ',{"letter":"%s","count":0}' "$letter"
    done
}
document() { printf '{"files":[{"file":"f","encoding":"cp1251","characters":%s,"letters":[%s]}]}' "$1" "$2"; }
# Alone it adds up; beside another one like it, the total needs 65 bits.
document "$big" "$(letters "$big")" >"$work/big.json"
while IFS='|' read -r name content reason; do
    printf '%s' "$content" >"$work/$name.json"
    others=""
    [ "$name" = overflow ] && others="$work/big.json"  # only too much beside it
    # shellcheck disable=SC2086
    "$program" --merge $others "$work/$name.json" >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" = 1 ] || fail "$name: status $status"
    [ -s "$work/out" ] && fail "$name: something on standard output"
    grep -q "^letterfreq: $work/$name.json: $reason" "$work/err" || {
        fail "$name: standard error:"
        cat "$work/err"
    }
done <<EOF2
not_json|{"files": [|not JSON
array|[1, 2]|not letterfreq's JSON
no_letters|{"files":[{"file":"f","characters":3}]}|a file without
negative|$(document 5 "$(letters -1)")|a letter's count is not a non-negative integer
fraction|$(document 5 "$(letters 1.5)")|a letter's count is not
text_count|$(document 5 "$(letters '"2"')")|a letter's count is not
too_large|$(document 5 "$(letters 99999999999999999999)")|a letter's count is not
folded|{"files":[{"file":"f","characters":3,"letters":[{"letter":"а","count":1}]}]}|not all 66 letters
twice|$(document 5 "$(letters 1),{\"letter\":\"а\",\"count\":1}")|a letter that is not one of the 66, or one twice
more_letters|$(document 1 "$(letters 2)")|more letters than characters
overflow|$(document "$big" "$(letters "$big")")|the total would not fit in 64 bits
EOF2

# An empty list of files adds up to nothing at all, which is a total.
printf '{"files":[]}' | "$program" --merge -f json >"$work/out" || fail "an empty list failed"
grep -q '^{"files":\[\],"total":{"characters":0,' "$work/out" || fail "wrong total of an empty list"
exit $failed
