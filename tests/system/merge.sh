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
# The total's part of what one run over all the files wrote, in FORMAT.
expected_total() {  # FORMAT
    case $1 in
        table) sed -n '/^=== /,$p' "$work/direct" ;;
        csv) { head -1 "$work/direct"; grep '^,' "$work/direct"; } ;;
        json) cat "$work/direct" ;;
    esac >"$work/expected"
}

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
        expected_total "$format"
        cmp -s "$work/merged" "$work/expected" || fail "$format $view: the merged total differs"
    done
done

# N-grams add up exactly too: parts of pairs and of triples against one run,
# with the rows cut by --top only after the sum.
for n in 2 3; do
    "$program" -n $n -f json sample.txt pangram.koi8-r.txt >"$work/ngrams1.json"
    "$program" -n $n -f json pangram.utf-8.txt short.txt empty.txt pangram.cp866.txt >"$work/ngrams2.json"
    for format in table csv json; do
        # shellcheck disable=SC2086
        "$program" -n $n --top=7 -f "$format" $all >"$work/direct" 2>&1
        "$program" --merge -n $n --top=7 -f "$format" "$work/ngrams1.json" "$work/ngrams2.json" \
            >"$work/merged" 2>&1 || fail "n=$n $format: merge failed"
        expected_total "$format"
        cmp -s "$work/merged" "$work/expected" || fail "n=$n $format: the merged n-grams differ"
    done
done
# A part cut by --top, or of another length, cannot be added exactly.
"$program" -n 2 --top=3 -f json sample.txt >"$work/cut.json"
"$program" --merge "$work/cut.json" >"$work/out" 2>"$work/err"
[ "$?" = 1 ] && grep -q 'n-grams cut by --top' "$work/err" || fail "a cut table: $(cat "$work/err")"
"$program" --top=5 -f json sample.txt >"$work/cut-letters.json"
"$program" --merge "$work/cut-letters.json" >"$work/out" 2>"$work/err"
[ "$?" = 1 ] && grep -q 'not all 66 letters (.*cut by --top' "$work/err" ||
    fail "a cut letter table: $(cat "$work/err")"
"$program" --merge "$work/ngrams1.json" "$work/part1.json" >"$work/out" 2>"$work/err"
[ "$?" = 1 ] && grep -q 'n-grams in some files and not in others' "$work/err" ||
    fail "mixed parts: $(cat "$work/err")"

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
    # The line begins with the reason, which may say more after it.
    want="letterfreq: $work/$name.json: $reason" awk 'index($0, ENVIRON["want"]) == 1 { found = 1 }
        END { exit !found }' "$work/err" || {
        fail "$name: standard error:"
        cat "$work/err"
    }
done <<EOF2
not_json|{"files": [} |not JSON (at byte 12)
cut_off|{"files": [|JSON cut off before its end
huge_number|$(document 1e99999 "$(letters 0)")|a number too large to read
array|[1, 2]|not letterfreq's JSON
no_encoding|{"files":[{"file":"f","characters":3,"letters":[]}]}|file "f": no "encoding"
no_letters|{"files":[{"file":"f","encoding":"cp1251","characters":3}]}|file "f": no "letters"
number_encoding|{"files":[{"file":"f","encoding":5,"characters":3,"letters":[]}]}|file "f": "encoding" is a number
unknown_encoding|{"files":[{"file":"f","encoding":"latin1","characters":3,"letters":[]}]}|file "f": "encoding" is "latin1", not an encoding that letterfreq writes
unknown_key|{"files":[{"file":"f","size":3}]}|file "f": "size", a key that letterfreq does not write
solved|{"files":[{"file":"f","encoding":"utf-8","cipher":"caesar","key":"3"}]}|file "f": a solved cipher, which has no counts
key_twice|{"files":[{"file":"f","file":"g"}]}|file "f": "file" twice
negative|$(document 5 "$(letters -1)")|file "f": "count" is not a count
fraction|$(document 5 "$(letters 1.5)")|file "f": "count" is not a count
text_count|$(document 5 "$(letters '"2"')")|file "f": "count" is not a count
too_large|$(document 5 "$(letters 99999999999999999999)")|file "f": "count" is not a count
folded|{"files":[{"file":"f","encoding":"cp1251","characters":3,"letters":[{"letter":"а","count":1}]}]}|file "f": not all 66 letters
twice|$(document 5 "$(letters 1),{\"letter\":\"а\",\"count\":1}")|file "f": "а" twice
not_a_letter|$(document 5 "$(letters 1),{\"letter\":\"q\",\"count\":1}")|file "f": "q" is not one of the 66 letters
more_letters|$(document 1 "$(letters 2)")|file "f": more letters than characters
more_ngrams|$(document 5 "$(letters 2)" | sed 's/]}]}$/],"ngrams":{"length":2,"total":3,"rows":[{"ngram":"аа","count":3}]}}]}/')|file "f": more n-grams than letters
overflow|$(document "$big" "$(letters "$big")")|the total would not fit in 64 bits
total_not_sum|{"files":[],"total":{"characters":5000,"letters":[$(letters 0)]}}|the total is not the sum of the files
total_of_another_file|$(document 5 "$(letters 1)" | sed 's/]}$/],"total":{"characters":5,"letters":['"$(letters 2)"']}}/')|the total is not the sum of the files
newer_version|{"version":"9.9","files":[]}|written by letterfreq 9.9, newer than
not_a_version|{"version":"new","files":[]}|"new" is not a version of letterfreq
null_encoding|{"files":[{"file":"f","encoding":null}]}|file "f": "encoding" is null
null_count|$(document 5 "$(letters null)")|file "f": "count" is not a count
control_characters|{"files":[{"file":"a\u001b[2Jb","encoding":"cp1251","size\n":3}]}|file "a\033[2Jb": "size\n", a key that letterfreq does not write
delete_and_c1|{"files":[{"file":"f","\u009b2J\u007f":3}]}|file "f": "\302\2332J\177", a key that letterfreq does not write
long_key|{"files":[{"file":"f","$(printf 'к%.0s' $(seq 100))":3}]}|file "f": "$(printf 'к%.0s' $(seq 32))...", a key that letterfreq does not write
EOF2

# A comparison of a text without letters has null for its figures: read as
# any figure is, so that what stops its merge is its folded table.
printf '{"files":[{"file":"f","encoding":"cp1251","characters":3,"letters":[%s],"chi_squared":null,"index_of_coincidence":null}]}' \
    "$(letters 0)" >"$work/nulls.json"
"$program" --merge "$work/nulls.json" >"$work/out" 2>"$work/err" || fail "null figures: $(cat "$work/err")"
# A reference without letters, or without the n-grams asked for, has
# nothing to compare with: status 1, whatever the text counted.
"$program" -f json no_letters.txt >"$work/no_letters.json"
printf '\340 \341 \342\n' >"$work/no_pairs.txt"
"$program" -n 2 -f json "$work/no_pairs.txt" >"$work/no_pairs.json"
while IFS='|' read -r options document reason; do
    # shellcheck disable=SC2086
    "$program" $options --compare="$work/$document" sample.txt >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" = 1 ] && [ ! -s "$work/out" ] &&
        [ "$(cat "$work/err")" = "letterfreq: $work/$document: $reason" ] ||
        fail "$options --compare=$document: status $status: $(cat "$work/err")"
done <<EOF_REFERENCES
|no_letters.json|no letters to compare with
-n 2|no_pairs.json|no n-grams to compare with
EOF_REFERENCES

"$program" --compare -f json no_letters.txt >"$work/compared.json"
grep -q '"chi_squared":null' "$work/compared.json" || fail "no null in $(cat "$work/compared.json")"
"$program" --merge "$work/compared.json" >"$work/out" 2>"$work/err"
[ "$?" = 1 ] && grep -q 'not all 66 letters' "$work/err" || fail "a compared table: $(cat "$work/err")"

# What --merge writes, --merge reads, and gives back: one document of one
# file or of several comes back the same.
for files in sample.txt "sample.txt pangram.utf-8.txt empty.txt"; do
    # shellcheck disable=SC2086
    "$program" -f json $files >"$work/document.json"
    "$program" --merge -f json "$work/document.json" >"$work/again.json" ||
        fail "$files: the document could not be merged"
    cmp -s "$work/document.json" "$work/again.json" || fail "$files: merged, the document changed"
done

# Names from a NUL-separated list, for counting and for --merge, as on the
# command line.
printf '%s\0' $all >"$work/names"
"$program" -f json --files0-from="$work/names" >"$work/listed.json"
# shellcheck disable=SC2086
"$program" -f json $all >"$work/direct.json"
cmp -s "$work/listed.json" "$work/direct.json" || fail "--files0-from counted otherwise"
printf '%s\0' "$work/part1.json" "$work/part2.json" "$work/part3.json" |
    "$program" --merge -f json --files0-from=- >"$work/merged.json"
cmp -s "$work/merged.json" "$work/direct.json" || fail "--merge --files0-from=- added otherwise"

# An empty list of names is an empty corpus, as it is for counting: the
# zero total, with standard input left unread.
printf '{"files":[]}' | "$program" --merge -f json >"$work/none.json"
"$program" --merge -f json --files0-from=/dev/null <"$work/part1.json" >"$work/out" 2>"$work/err" ||
    fail "an empty list: $(cat "$work/err")"
cmp -s "$work/out" "$work/none.json" || fail "an empty list read standard input"
printf '' | "$program" --merge -f json --files0-from=- >"$work/out" 2>"$work/err" ||
    fail "an empty list on standard input: $(cat "$work/err")"
cmp -s "$work/out" "$work/none.json" || fail "an empty list on standard input is not the zero total"
# Counted with -n, the zero total has its empty table of n-grams, as each
# file has, and so comes back the same; compared with, it has no letters.
"$program" -n 2 -f json --files0-from=/dev/null >"$work/none2.json"
grep -q '"total":{.*"ngrams":{"length":2,"total":0,"rows":\[\]}}}$' "$work/none2.json" ||
    fail "-n 2 of no files: no table of pairs in the total"
"$program" --merge -n 2 -f json "$work/none2.json" | cmp -s - "$work/none2.json" ||
    fail "-n 2 of no files does not merge back the same"
"$program" -n 2 --compare="$work/none2.json" sample.txt >"$work/out" 2>"$work/err"
[ "$?" = 1 ] && [ "$(cat "$work/err")" = "letterfreq: $work/none2.json: no letters to compare with" ] ||
    fail "-n 2 --compare with no files: $(cat "$work/err")"
# As du reads a list: an empty name, and - in a list on standard input, are
# each refused with a line of their own; the other names still count.
printf 'sample.txt\0\0short.txt\0' >"$work/gap"
"$program" -f csv --files0-from="$work/gap" >"$work/out" 2>"$work/err"
[ "$?" = 1 ] || fail "an empty name: status not 1"
[ "$(cat "$work/err")" = "letterfreq: $work/gap:2: invalid zero-length file name" ] ||
    fail "an empty name: $(cat "$work/err")"
"$program" -f csv sample.txt short.txt | cmp -s - "$work/out" || fail "an empty name: the others not counted"
printf 'sample.txt\0-\0' | "$program" -f csv --files0-from=- >"$work/out" 2>"$work/err"
[ "$?" = 1 ] && grep -q '^letterfreq: -: not a file name in a list read from standard input' "$work/err" ||
    fail "- in a list on standard input: $(cat "$work/err")"
"$program" -f csv sample.txt | cmp -s - "$work/out" || fail "- in a list: sample.txt not counted alone"
printf '%s\0\0' "$work/part1.json" | "$program" --merge --files0-from=- >"$work/out" 2>"$work/err"
[ "$?" = 1 ] && [ ! -s "$work/out" ] || fail "--merge with an empty name printed a total"
# An empty F names no list, as for du: it cannot be opened, and the
# dialogue does not start in its place.
printf 'sample.txt\n0\n' | "$program" --files0-from= >"$work/out" 2>"$work/err"
[ "$?" = 1 ] && [ ! -s "$work/out" ] && [ "$(cat "$work/err")" = "letterfreq: : No such file or directory" ] ||
    fail "an empty --files0-from: $(cat "$work/err")"
# Nor can a - on the command line read standard input that holds the list.
printf 'sample.txt\0' | "$program" -f csv --files0-from=- - >"$work/out" 2>"$work/err"
[ "$?" = 1 ] && grep -q '^letterfreq: -: not a file name in a list read from standard input' "$work/err" ||
    fail "- beside a list on standard input: $(cat "$work/err")"
"$program" -f csv sample.txt | cmp -s - "$work/out" || fail "- beside a list: sample.txt not counted alone"
# Standard input that holds the document of --compare holds nothing else:
# no - to count, no list of names, no dialogue's answers, no document to merge.
for run in "-f csv -" "--files0-from=-" "" "--merge"; do
    "$program" --compare=- $run <"$work/part1.json" >"$work/out" 2>"$work/err"
    [ "$?" = 1 ] && [ ! -s "$work/out" ] &&
        [ "$(cat "$work/err")" = "letterfreq: -: read for --compare, so it cannot be read again" ] ||
        fail "--compare=- $run: $(cat "$work/err")"
done
"$program" --compare=- -f csv sample.txt <"$work/part1.json" >"$work/out" 2>"$work/err" ||
    fail "--compare=- with a FILE: $(cat "$work/err")"
# Refused before a list on standard input is read: no word of its names.
printf 'sample.txt\0\0' | "$program" --compare=- --files0-from=- >"$work/out" 2>"$work/err"
[ "$?" = 1 ] && [ "$(cat "$work/err")" = "letterfreq: -: read for --compare, so it cannot be read again" ] ||
    fail "--compare=- --files0-from=-: $(cat "$work/err")"
# A - that a list in a file names is refused too.
printf 'sample.txt\0-\0' >"$work/names-with-dash"
"$program" --compare=- --files0-from="$work/names-with-dash" <"$work/part1.json" >"$work/out" 2>"$work/err"
[ "$?" = 1 ] && [ ! -s "$work/out" ] &&
    grep -q "^letterfreq: -: read for --compare, so it cannot be read again$" "$work/err" ||
    fail "--compare=- with a - in a list: $(cat "$work/err")"

# An operand that cannot be read is named with the system's reason.
mkdir "$work/folder"
"$program" --merge "$work/folder" >"$work/out" 2>"$work/err"
[ "$?" = 1 ] && grep -q "^letterfreq: $work/folder: Is a directory$" "$work/err" ||
    fail "a folder: $(cat "$work/err")"
"$program" --merge <"$work/folder" >"$work/out" 2>"$work/err"
[ "$?" = 1 ] && grep -q "^letterfreq: -: Is a directory$" "$work/err" ||
    fail "a folder on standard input: $(cat "$work/err")"

# An empty list of files adds up to nothing at all, which is a total.
printf '{"files":[]}' | "$program" --merge -f json >"$work/out" || fail "an empty list failed"
grep -q '^{"version":"[0-9.]*","files":\[\],"total":{"characters":0,' "$work/out" || fail "wrong total of an empty list"
exit $failed
