#!/bin/sh
# What a newcomer does on a fresh Debian: installs exactly the packages that
# the README's commands name, and builds a clean tree with them. Every file
# that the build finds must belong to a package the README names, so that a
# package the machine happens to have cannot hide one the README lacks.
# Runs as root (CI).
set -eu
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The packages of every "apt-get install ..." in the README's commands.
packages=$(sed -n 's/^apt-get install \([a-z0-9. +-]*\) &&.*$/\1/p' README.md | tr '\n' ' ')
[ -n "$packages" ] || { echo "the README names no packages"; exit 1; }
apt-get update -q >/dev/null
DEBIAN_FRONTEND=noninteractive apt-get install -y -q $packages >/dev/null

owned_by_named() {  # FILE
    owner=$(dpkg -S "$(realpath "$1")" 2>/dev/null | head -1 | cut -d: -f1) ||
        owner=$(dpkg -S "$1" 2>/dev/null | head -1 | cut -d: -f1)
    for package in $packages; do
        case "$owner" in "$package" | "$package"-[0-9]* | "$package":*) return 0 ;; esac
    done
    # g++ and cmake are links into versioned packages that the named ones depend on.
    for package in $packages; do
        apt-cache depends --installed "$package" 2>/dev/null | grep -q "Depends: $owner\$" && return 0
    done
    echo "$1 belongs to $owner, which the README does not name"
    return 1
}
status=0
for file in /usr/bin/g++ /usr/bin/cmake /usr/include/editline/readline.h \
    /usr/include/nlohmann/json.hpp /usr/include/gtest/gtest.h \
    /usr/include/benchmark/benchmark.h /usr/bin/tmux /usr/bin/localedef /usr/bin/msgfmt; do
    owned_by_named "$file" || status=1
done

# The README's build command, word for word, in a clean copy of the tree.
git archive HEAD | tar -x -C "$work"
build=$(sed -n 's/^apt-get install [a-z0-9. +-]* && \(cmake --preset release.*\)$/\1/p' README.md)
[ -n "$build" ] || { echo "no build command in the README"; exit 1; }
(cd "$work" && sh -c "$build" >"$work/build.log" 2>&1) || { tail -20 "$work/build.log"; exit 1; }
"$work/build/release/letterfreq" --version
exit $status
