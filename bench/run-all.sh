#!/usr/bin/env bash
# Builds the release preset, runs every benchmark program (or the ones
# named), and writes the PAIR lines they print as the table of
# docs/performance.md, between its pairs markers; the rest of that page is
# left as it is. Each program's whole output is kept in build/release/bench-logs/.
#   bench/run-all.sh [PROGRAM...]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
build=build/release
logs=$build/bench-logs
page=docs/performance.md
begin='<!-- pairs:begin (bench/run-all.sh writes this table) -->'
end='<!-- pairs:end -->'

cmake --preset release >/dev/null
cmake --build --preset release -j "${QVX_BENCH_JOBS:-6}"

mapfile -t programs < "$build/bench-programs.txt"
if [ $# -gt 0 ]; then
    wanted=("$@")
    chosen=()
    for p in "${programs[@]}"; do
        for w in "${wanted[@]}"; do [ "$(basename "$p")" = "$w" ] && chosen+=("$p"); done
    done
    programs=("${chosen[@]}")
fi

mkdir -p "$logs"
pairs=$(mktemp)
trap 'rm -f "$pairs"' EXIT
for program in "${programs[@]}"; do
    [ -n "$program" ] || continue
    name=$(basename "$program")
    echo "== $name"
    status=0
    "$program" > "$logs/$name.log" 2>&1 || status=$?
    [ $status -eq 0 ] || echo "   $name ended with status $status (see $logs/$name.log)" >&2
    # A benchmark's coloured console output may leave an escape sequence
    # just before a PAIR line.
    sed 's/\x1b\[[0-9;]*m//g' "$logs/$name.log" | grep -P '^PAIR\t' | sed "s|\$|\t$name|" >> "$pairs" || true
    sed 's/\x1b\[[0-9;]*m//g' "$logs/$name.log" | grep -P '^PAIR\t' | cut -f2,4,5,6 | sed 's/^/   /' || true
done

table=$(mktemp)
rows=$(mktemp)
trap 'rm -f "$pairs" "$table" "$rows"' EXIT
awk -F'\t' '{
    ratio = ($5 == "-" || $5 == 0) ? "—" : sprintf("%.2f×", $4 / $5)
    anchor = ($5 == "-") ? "—" : $5 " " $6
    printf "| %s | %s | %s %s | %s | %s | %s | `build/release/bin/%s` |\n", $2, $3, $4, $6, anchor, ratio, $7, $8
}' "$pairs" > "$rows"
stamp="on $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load average $(cut -d' ' -f1-3 /proc/loadavg)), commit $(git rev-parse --short HEAD)$(git diff --quiet HEAD -- . ':!docs' || echo ' with local changes')."
header='| Figure | What | Project | Anchor, same run | Ratio | Goal | Command |'
if [ $# -gt 0 ] && grep -qF "$begin" "$page"; then
    # Some programs only: the other programs' rows and the line that dates
    # them stay as they were; the rows of those run take the place of their
    # old ones (new programs' rows go last), under a line that dates them.
    ran=$(for program in "${programs[@]}"; do basename "$program"; done | tr '\n' ' ')
    awk -v rows="$rows" -v ran=" $ran" -v begin="$begin" -v end="$end" -v header="$header" \
        -v note="Rows of \`${ran% }\` made by \`bench/run-all.sh ${ran% }\` $stamp" '
        function program(row) { return match(row, /`build\/release\/bin\/[^`]*`/) ? substr(row, RSTART + 19, RLENGTH - 20) : "" }
        BEGIN { while ((getline line < rows) > 0) { p = program(line); fresh[p] = fresh[p] line "\n"; order[++n] = p } }
        $0 == begin { inside = 1; print; next }
        $0 == end {
            for (i = 1; i <= n; i++) if (!(order[i] in done)) { printf "%s", fresh[order[i]]; done[order[i]] = 1 }
            print ""; print; inside = 0; next
        }
        !inside { print; next }
        $0 == header { print note; print ""; print; inTable = 1; next }
        !inTable && index($0, "Rows of `" substr(ran, 2, length(ran) - 2) "` made by") == 1 { skipBlank = 1; next }
        !inTable && skipBlank && $0 == "" { skipBlank = 0; next }
        !inTable { print; next }
        /^\|/ {
            p = program($0)
            # A program that printed no rows this time keeps its old ones.
            if (index(ran, " " p " ") == 0 || !(p in fresh)) { print; next }
            if (!(p in done)) printf "%s", fresh[p]
            done[p] = 1
            next
        }
        ' "$page" > "$page.new"
    mv "$page.new" "$page"
    echo "== rows written to $page"
    exit 0
fi
{
    echo "$begin"
    echo
    echo "Made by \`bench/run-all.sh\` $stamp"
    echo
    echo "$header"
    echo "|---|---|---|---|---|---|---|"
    cat "$rows"
    echo
    echo "$end"
} > "$table"

if grep -qF "$begin" "$page"; then
    awk -v table="$table" -v begin="$begin" -v end="$end" '
        $0 == begin { while ((getline line < table) > 0) print line; skip = 1; next }
        $0 == end { skip = 0; next }
        !skip' "$page" > "$page.new"
else
    { head -n 2 "$page"; cat "$table"; echo; tail -n +3 "$page"; } > "$page.new"
fi
mv "$page.new" "$page"
echo "== table written to $page"
