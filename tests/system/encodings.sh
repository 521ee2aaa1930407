#!/bin/sh
# The count in each encoding against Python's codecs (tests/encoding_reference.py).
set -u
command -v python3 >/dev/null || { echo "skipped: no python3"; exit 77; }
exec python3 "$(dirname "$0")/../encoding_reference.py" "$1"
