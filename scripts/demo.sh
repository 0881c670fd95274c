#!/usr/bin/env bash
# Makes a demo installation under <build>/demo-install and shows what the
# system reads from it. Safe to run again: every file is written afresh.
#   scripts/demo.sh build/release
set -euo pipefail

build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
pivotra="$build/bin/pivotra"
[ -x "$pivotra" ] || { echo "demo: $pivotra is missing; build first" >&2; exit 1; }

install_dir="$build/demo-install"
client="$install_dir/client"
server="$install_dir/server"
store="$install_dir/machine.ini"
mkdir -p "$client/Log" "$client/C_PKG" "$server/Log" "$server/S_PKG"

# The demo database password lives only in the encoded form in PivotraS.ini;
# set QVX_DEMO_DB_PASSWORD to choose it.
password=${QVX_DEMO_DB_PASSWORD:-demo}

cat > "$store" <<INI
[Software\\QVX\\Pivotra]
ClientPath=$client/
ServerPath=$server/
ProfileType=0

[SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage]
ACP=936
INI
export QVX_MACHINE_STORE="$store"

encoded=$(printf '%s\n' "$password" | "$pivotra" passwd encode -)
temp_encoded=$("$pivotra" passwd encode "")

cat > "$client/PivotraC.ini" <<INI
[Client Components]
LangType=CHS

[ProductVersion]
Version=9.0

[CodePage]
UICodePage=936
DBCodePage=936

[Server Information]
ComputerName=127.0.0.1
ServerPort=211
SupportCallBack=0

[WorkDLLPath]
Modules=C_PKG
INI

cat > "$server/PivotraS.ini" <<INI
[ProductVersion]
Version=9.0

[CodePage]
UICodePage=936
DBCodePage=936

[DBE Setting]
MainAlias=Kestor
MainUserName=sa
XXXXXX=$encoded
MainDBType=SQLITE
MainDBName=$server/kestor.db
MainServerName=127.0.0.1
TempPassword=$temp_encoded

[DBPasswordCtrl]
ComputerName=127.0.0.1
ServerPort=211

[WorkDLLPath]
Modules=S_PKG
INI
chmod 600 "$server/PivotraS.ini"

echo "== demo installation in $install_dir (machine store $store)"
echo "== pivotra config client"
"$pivotra" config client
echo
echo "== pivotra config server"
"$pivotra" config server
