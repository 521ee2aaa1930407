#!/bin/sh
# The Russian manual page is kept by hand beside the English one, so it must
# not drift from it: the same options, the same sections in the same order,
# the same paragraphs, the program's own texts and examples word for word,
# the same version, and neither page draws any warning from man.
# Usage: manual_russian.sh PROGRAM (both pages are configured beside it), or
#        manual_russian.sh ENGLISH-PAGE RUSSIAN-PAGE
set -u
export LC_ALL=C.UTF-8
if [ $# -eq 2 ]; then
    english=$1 russian=$2
else
    english=$(dirname "$1")/letterfreq.1 russian=$(dirname "$1")/man/ru/letterfreq.1
fi
command -v man >/dev/null || { echo "skipped: no man"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
differ() {  # WHAT ENGLISH-LIST RUSSIAN-LIST: the lines that only one page has
    if ! cmp -s "$2" "$3"; then
        echo "$1 differ (< English only, > Russian only):"
        diff "$2" "$3" | grep '^[<>]'
        failed=1
    fi
}

# Every option either page names, long (\-\-name) or short (\-x), as a set;
# the examples' other commands (unzip \-p) aside.
options() {
    sed '/^\.nf/,/^\.fi/d' "$1" >"$work/prose"
    { grep -oE '\\-\\-[a-z0-9]([a-z0-9]|\\-)*' "$work/prose"
      sed -e 's/\\f[BIRP]/\n/g' -e 's/[ ("]/\n/g' "$work/prose" |
          grep -oE '^\\-[A-Za-z]([^A-Za-z0-9]|$)' | cut -c1-3; } | sed 's/\\-/-/g' | sort -u
}
options "$english" >"$work/english.options"
options "$russian" >"$work/russian.options"
[ -s "$work/english.options" ] || { echo "no option found in $english"; exit 1; }
differ "the options" "$work/english.options" "$work/russian.options"

# The sections in order, each English heading under its Russian name.
sed -n 's/^\.SH "*\([^"]*\)"*$/\1/p' "$english" | sed -e 's/^NAME$/НАЗВАНИЕ/' \
    -e 's/^SYNOPSIS$/СИНТАКСИС/' -e 's/^DESCRIPTION$/ОПИСАНИЕ/' -e 's/^OPTIONS$/ПАРАМЕТРЫ/' \
    -e 's/^CIPHERS$/ШИФРЫ/' -e 's/^MESSAGES$/СООБЩЕНИЯ/' -e 's/^LINE EDITING$/РЕДАКТИРОВАНИЕ СТРОКИ/' \
    -e 's/^ENVIRONMENT$/ОКРУЖЕНИЕ/' -e 's/^EXIT STATUS$/КОД ВЫХОДА/' -e 's/^EXAMPLES$/ПРИМЕРЫ/' \
    -e 's/^SEE ALSO$/СМОТРИТЕ ТАКЖЕ/' >"$work/english.sections"
sed -n 's/^\.SH "*\([^"]*\)"*$/\1/p' "$russian" >"$work/russian.sections"
differ "the sections" "$work/english.sections" "$work/russian.sections"

# As many subsections and tagged paragraphs (an option, a message, a key).
for macro in SS TP; do
    grep -c "^\.$macro" "$english" >"$work/english.$macro"
    grep -c "^\.$macro" "$russian" >"$work/russian.$macro"
    differ "the numbers of .$macro" "$work/english.$macro" "$work/russian.$macro"
done

# The program's own texts (its Russian lines, quoted in bold) and the lines
# of the examples (commands and what they print) stay as they are.
kept() {
    grep -oP '^\.B[IR]? "\K[^"]*\p{Cyrillic}[^"]*(?=")' "$1"
    sed -n '/^\.nf/,/^\.fi/p' "$1" | grep -v '^\.\(nf\|fi\)$' | grep -v '^[ {"]'
}
kept "$english" | sort -u >"$work/english.kept"
kept "$russian" | sort -u >"$work/russian.kept"
comm -23 "$work/english.kept" "$work/russian.kept" >"$work/lost"
[ -s "$work/lost" ] && { echo "the Russian page lacks, word for word:"; cat "$work/lost"; failed=1; }

# One version and date, the section's name aside.
[ "$(grep '^\.TH' "$english" | sed 's/"[^"]*"$//')" = "$(grep '^\.TH' "$russian" | sed 's/"[^"]*"$//')" ] ||
    { echo "the title lines differ:"; grep -h '^\.TH' "$english" "$russian"; failed=1; }

# Both as man shows them: no warning, no markup left in the text.
for page in "$english" "$russian"; do
    MANWIDTH=80 man --warnings=w -l "$page" >"$work/page" 2>"$work/warnings"
    [ -s "$work/warnings" ] && { echo "$page: warnings:"; cat "$work/warnings"; failed=1; }
    grep -n '\\f' "$work/page" && { echo "$page: markup in the text"; failed=1; }
done
exit $failed
