#!/bin/sh
# Writes po/letterfreq.pot from the texts marked in the sources, and merges
# it into each language's catalogue: run from the top of the tree, with
# xgettext and msgmerge named, then the languages.
# `sh po/update.sh xgettext msgmerge ru`; with `--template-only` for the languages it writes the template
# to standard output alone (for the check that the committed one is current).
set -eu
xgettext=$1
msgmerge=$2
shift 2
template() {
    find analysis cli count documents options platform terminal text translation web \( -name "*.cpp" -o -name "*.h" \) |
        LC_ALL=C sort >"$1.c++"
    "$xgettext" --from-code=UTF-8 --language=C++ --package-name=letterfreq \
        --msgid-bugs-address="The letterfreq developers" --add-comments=TRANSLATORS: --sort-by-file --add-location=file \
        --keyword= --keyword=translated --keyword=translatedPlural:1,2 \
        --keyword=markedForTranslation --flag=filledIn:1:c-format \
        --files-from="$1.c++" -o "$1"
    find cluster -name "*.py" | LC_ALL=C sort >"$1.py"
    "$xgettext" --join-existing --from-code=UTF-8 --language=Python --add-comments=TRANSLATORS: --add-location=file \
        --sort-by-file --keyword= --keyword=_ --keyword=ngettext:1,2 --files-from="$1.py" -o "$1"
    rm -f "$1.c++" "$1.py"
}
if [ "${1:-}" = --template-only ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    template "$work/letterfreq.pot"
    cat "$work/letterfreq.pot"
    exit 0
fi
template po/letterfreq.pot
for language in "$@"; do
    "$msgmerge" --quiet --update --backup=none po/"$language".po po/letterfreq.pot
done
