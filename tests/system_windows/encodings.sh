#!/bin/sh
# The Windows build's count in each encoding, under Wine, against Python's
# codecs: its tables come from MultiByteToWideChar.
set -u
command -v python3 >/dev/null || { echo "skipped: no python3"; exit 77; }
exec python3 "$(dirname "$0")/../encoding_reference.py" "$1" wine
