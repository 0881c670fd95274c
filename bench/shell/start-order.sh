#!/usr/bin/env bash
# Writes cmake/StartOrder.ld, the list of our functions that the shell runs
# from its start until WOPI27's record is shown, which the optimised builds'
# linker places first in each shared library's code (cmake/QvxOptions.cmake).
# Run it on a release build after changes to what the start runs, then
# build again (a new list relinks the libraries); a function missing from the
# list only lies elsewhere, and one that is gone matches nothing.
#   bench/shell/start-order.sh [BUILD_DIR]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$here/build/release}" && pwd)
out=$here/cmake/StartOrder.ld
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bin/pivotra" install "$work/install" --demo --force >/dev/null
echo "# show the record and close" > "$work/show.kst"
mkdir "$work/shots"
# The first screenshot is the moment the record is shown: the profile is
# written when it is taken.
echo demo | QVX_MACHINE_STORE="$work/install/machine.ini" valgrind --tool=callgrind \
    --callgrind-out-file="$work/profile" --dump-after='*SaveToPng*' --compress-strings=no --demangle=no \
    "$build/bin/kestor" --user USER02 --company DEMO01 --program WOPI27 --password-stdin --offscreen \
    --script "$work/show.kst" --screenshot "$work/shots" >/dev/null 2>"$work/valgrind.log" ||
    { cat "$work/valgrind.log" >&2; exit 1; }

# The functions of our libraries that ran, by library; callgrind marks a
# recursive call's cost with a quote and a depth.
awk -v bin="$build/bin/" '
    /^ob=/ { obj = substr($0, 4); ours = index(obj, bin) == 1 }
    /^fn=/ && ours { name = substr($0, 4); sub(/\x27[0-9]+$/, "", name); print obj, name }
' "$work/profile.1" | sort -u >"$work/run"

{
    echo "/* Written by bench/shell/start-order.sh: the functions of our libraries"
    echo "   that the shell's start runs, placed first in their code so that the"
    echo "   start maps few of its pages. */"
    # Each function was compiled into a section named after its symbol, or
    # after another symbol of the same address: a constructor's twin, a
    # function folded into an identical one. Static initialisers lie
    # together already.
    for lib in $(cut -d' ' -f1 "$work/run" | sort -u); do
        nm --defined-only "$lib" | awk '$2 ~ /^[tTwW]$/ { print $1, $3 }' >"$work/symbols"
        awk -v lib="$lib" '
            FNR == NR { if ($1 == lib) ran[$2] = 1; next }
            { names[$1] = names[$1] " " $2; if ($2 in ran) hit[$1] = 1 }
            END { for (at in hit) { n = split(names[at], list, " "); for (i = 1; i <= n; i++) print list[i] } }
        ' "$work/run" "$work/symbols"
    done | grep -v '^_GLOBAL__sub_I_' | sort -u | sed 's/.*/*(.text.&)/'
} >"$out"
echo "$(grep -c '^\*' "$out") functions written to $out"
