#!/usr/bin/env bash
# Makes a demo installation under <build>/demo-install with `pivotra install`
# and shows what the system reads from it. Safe to run again: the
# installation is made afresh.
#   scripts/demo.sh build/release
# The demo passwords come from QVX_DEMO_ADMIN_PASSWORD, QVX_DEMO_USER_PASSWORD
# and QVX_DEMO_DB_PASSWORD (see `pivotra install --help`).
set -euo pipefail

build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
pivotra="$build/bin/pivotra"
[ -x "$pivotra" ] || { echo "demo: $pivotra is missing; build first" >&2; exit 1; }

install_dir="$build/demo-install"
"$pivotra" install "$install_dir" --force
export QVX_MACHINE_STORE="$install_dir/machine.ini"

echo "== demo installation in $install_dir (machine store $QVX_MACHINE_STORE)"
echo "== pivotra config client"
"$pivotra" config client
echo
echo "== pivotra config server"
"$pivotra" config server
echo
echo "== the application server over TCP: QVX_MACHINE_STORE=$QVX_MACHINE_STORE $build/bin/appsv08s"
