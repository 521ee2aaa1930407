#!/bin/sh
# The code as .clang-format lays it out, and clean under .clang-tidy.
#   tests/style.sh BUILD-DIR   (a build configured with compile_commands.json)
set -eu
cd "$(dirname "$0")/.."
build=$1
jobs=$(nproc 2>/dev/null || echo 2)

git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
echo "clang-format: every file as .clang-format lays it out"

# The POSIX build's own sources: the Windows files are compiled by MinGW alone.
git ls-files 'text/*.cpp' 'count/*.cpp' 'platform/*.cpp' 'source/*.cpp' 'terminal/*.cpp' \
    'format/*.cpp' 'documents/*.cpp' 'options/*.cpp' 'analysis/*.cpp' 'dialogue/*.cpp' 'cli/*.cpp' 'translation/*.cpp' | grep -v '_windows\.cpp$' |
    grep -v 'line_input_plain\.cpp$' | grep -v 'windows_text\.cpp$' | grep -v 'translation_english\.cpp$' |
    xargs -P "$jobs" -n 1 clang-tidy -p "$build" --quiet 2>"$build/clang-tidy.log" ||
    { grep -v 'warnings* generated' "$build/clang-tidy.log" >&2; exit 1; }
echo "clang-tidy: no finding"
