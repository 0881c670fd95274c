#!/usr/bin/env bash
# One entry point for a fresh machine:
#   scripts/setup.sh deps   install the Debian packages building and running need
#                           (scripts/packages.txt) and those of the tests
#                           (scripts/packages-test.txt)
#   scripts/setup.sh demo   the first list only, a build without tests, then run the
#                           program on a demo installation
#   scripts/setup.sh test   both lists, then build and run every test: the 9.x line under
#                           the sanitizers, then the 7.x line
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
jobs=$(nproc)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# install_deps LIST...: the packages of the lists that are not installed yet.
install_deps() {
    mapfile -t wanted < <(cat "$@" | grep -vE '^\s*(#|$)')
    local missing=()
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "installing: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
    local preset=$1
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
}

run_tests() {
    local preset=$1
    echo "== tests: $preset"
    ctest --preset "$preset" -j "$jobs"
}

case "${1:-}" in
deps)
    install_deps scripts/packages.txt scripts/packages-test.txt
    ;;
demo)
    install_deps scripts/packages.txt
    build demo
    exec scripts/demo.sh build/demo
    ;;
test)
    # The sanitizer build is the 9.x line with warnings as errors, so a plain
    # debug build would only repeat it; two builds keep a 2-core run short.
    install_deps scripts/packages.txt scripts/packages-test.txt
    build asan
    run_tests asan
    build line7
    run_tests line7
    ;;
*)
    echo "usage: $0 deps|demo|test" >&2
    exit 2
    ;;
esac
