#!/usr/bin/env bash
# Makes a demo installation under <build>/demo-install with `pivotra install`
# and shows what the system reads from it. Safe to run again: the
# installation is made afresh.
#   scripts/demo.sh build/demo
# The demo passwords come from QVX_DEMO_ADMIN_PASSWORD, QVX_DEMO_USER_PASSWORD
# and QVX_DEMO_DB_PASSWORD (see `pivotra install --help`).
set -euo pipefail

build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
pivotra="$build/bin/pivotra"
[ -x "$pivotra" ] || { echo "demo: $pivotra is missing; build first" >&2; exit 1; }

install_dir="$build/demo-install"
"$pivotra" install "$install_dir" --demo --force
export QVX_MACHINE_STORE="$install_dir/machine.ini"

echo "== demo installation in $install_dir (machine store $QVX_MACHINE_STORE)"
echo "== pivotra config client"
"$pivotra" config client
echo
echo "== pivotra config server"
"$pivotra" config server

# The program through the client shell, unattended: offscreen, a short
# script, a screenshot of every step under $build/demo-shots.
kestor="$build/bin/kestor"
if [ -x "$kestor" ]; then
    shots="$build/demo-shots"
    rm -rf "$shots" && mkdir -p "$shots"
    script="$install_dir/demo-session.kst"
    # Tick the second option (the demo record has it cleared) and confirm,
    # which saves the record and closes the program.
    printf '%s\n' '# the demo session' 'screenshot WOPI27' 'click chk02' 'screenshot WOPI27-ticked' \
        'click btnOK' > "$script"
    echo
    echo "== kestor --user USER02 --company DEMO01 --program WOPI27 --offscreen --script $script --screenshot $shots --verbose"
    status=0
    printf '%s\n' "${QVX_DEMO_USER_PASSWORD:-demo}" |
        "$kestor" --user USER02 --company DEMO01 --program WOPI27 --password-stdin \
            --offscreen --script "$script" --screenshot "$shots" --verbose || status=$?
    echo "== kestor ended with status $status; screenshots in $shots"
    # The commands to run the program again, quoted for pasting. The
    # password stays a variable in them, so that one set in the environment
    # is not shown here.
    run="QVX_MACHINE_STORE=$(printf %q "$QVX_MACHINE_STORE") $(printf %q "$kestor") --user USER02 --company DEMO01 --program WOPI27"
    cat <<RUN

== to run WOPI27 again (USER02's password is "demo", or QVX_DEMO_USER_PASSWORD if you set it)
in a window (needs a display; kestor asks for the password on the terminal):
    $run
offscreen, unattended, with a screenshot of every step:
    printf '%s\n' "\${QVX_DEMO_USER_PASSWORD:-demo}" | $run --password-stdin --offscreen --script $(printf %q "$script") --screenshot $(printf %q "$shots")
docs/host.md ("Running the program") says more.
RUN
fi
