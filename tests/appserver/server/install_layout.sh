#!/bin/sh
# Installs the build into a temporary prefix and runs the installed programs
# from there: they must find the project's libraries through their run paths
# and pivotra must name the installed server library.
set -eu
cmake=$1
build=$2
prefix=$(mktemp -d /tmp/appsv_install_XXXXXX)
trap 'kill "$daemon" 2>/dev/null || true; rm -rf "$prefix"' EXIT
daemon=

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

for program in "$prefix"/bin/* "$prefix"/lib*/*.so; do
    if ldd "$program" | grep -q "not found"; then
        echo "$program lacks a library:"; ldd "$program" | grep "not found"; exit 1
    fi
done
# Loaded at run time, so no program's ldd names them.
for module in libappsv_pg.so libqvxtls.so; do
    ls "$prefix"/lib*/"$module" >/dev/null
done
"$prefix/bin/appsv08s" --version | grep -q "^appsv08s "
test -f "$prefix/lib/systemd/system/appsv08s.service"
grep -q "^ExecStart=$prefix/bin/appsv08s " "$prefix/lib/systemd/system/appsv08s.service"

QVX_DEMO_ADMIN_PASSWORD=admin-test "$prefix/bin/pivotra" install "$prefix/demo" --demo --hash-cost minimal >/dev/null
grep -q "^Library=$prefix/lib[^/]*/libappsv08s.so" "$prefix/demo/machine.ini"
export QVX_MACHINE_STORE="$prefix/demo/machine.ini"
"$prefix/bin/appsv08s" --port 0 >"$prefix/daemon.out" &
daemon=$!
for i in $(seq 1 100); do
    grep -q "listening on" "$prefix/daemon.out" && break
    kill -0 "$daemon" || { echo "the installed daemon did not start"; exit 1; }
    sleep 0.1
done
grep -q "listening on" "$prefix/daemon.out"
kill -TERM "$daemon"
wait "$daemon"
echo "installed layout works"
