#!/bin/sh
# The command line in the user's language and its catalogue:
# tests/translation_test.py.
set -u
catalogue=$(dirname "$1")/share/locale/ru/LC_MESSAGES/letterfreq.mo
if [ ! -f "$catalogue" ]; then
    echo "skipped: no catalogue built (msgfmt, Debian's gettext, was not found)"
    exit 77
fi
exec python3 "$(dirname "$0")/../translation_test.py" "$1"
