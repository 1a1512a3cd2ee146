#!/usr/bin/env bash
# Checks the built module from outside: its export names, the DLLs it imports and its manifest
# resource. Usage: check_exports.sh <Tovelgrid.lmd> [hostsim.exe]
set -uo pipefail
module=${1:?usage: check_exports.sh <module> [hostsim]}
here=$(cd "$(dirname "$0")" && pwd)
# peinfo reads the PE directories from the file (built by CMake into <build>/tools).
peinfo=${TOVEL_PEINFO:-$(dirname "$module")/tools/peinfo}
def="$here/../plugin/Tovelgrid.def"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ -x "$peinfo" ] || { echo "FAIL: no peinfo tool at $peinfo (build the peinfo target or set TOVEL_PEINFO)"; exit 1; }
info=$("$peinfo" "$module") || { echo "FAIL: peinfo cannot read $module"; exit 1; }

# The names the module must export: the EXPORTS lines of the .def file (comments after ';').
expected=$(sed -n '/^EXPORTS/,$p' "$def" | sed '1d; s/;.*//' | awk 'NF { print $1 }' | LC_ALL=C sort)
count=$(printf '%s\n' "$expected" | grep -c .)
[ "$count" -eq 20 ] && [ "$(printf '%s\n' "$expected" | uniq | grep -c .)" -eq 20 ] ||
    fail "plugin/Tovelgrid.def lists $count export names, not twenty distinct ones"

exports=$(printf '%s\n' "$info" | sed -n 's/^export //p' | LC_ALL=C sort)
if [ "$exports" != "$expected" ]; then
    fail "export names differ from the twenty of plugin/Tovelgrid.def:"
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$exports") | sed 's/^/    /'
fi
if printf '%s\n' "$exports" | grep -q '@'; then
    fail "decorated export names: $(printf '%s\n' "$exports" | grep '@' | tr '\n' ' ')"
fi

# Imports: system DLLs and the host's lua5.1.dll only.
imports=$(printf '%s\n' "$info" | sed -n 's/^import //p')
[ -n "$imports" ] || fail "no import table found"
printf '%s\n' "$imports" | grep -qix 'lua5.1.dll' || fail "lua5.1.dll is not imported"
system='^(kernel32|user32|gdi32|comctl32|shell32|ole32|oleaut32|shlwapi|advapi32|msvcrt|comdlg32|uxtheme|msimg32|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'
while IFS= read -r dll; do
    [ -z "$dll" ] && continue
    lower=$(printf '%s' "$dll" | tr 'A-Z' 'a-z')
    [ "$lower" = "lua5.1.dll" ] && continue
    printf '%s\n' "$lower" | grep -Eq "$system" || fail "imports a non-system DLL: $dll"
done <<< "$imports"

# The manifest resource asking for common controls version 6, at the identifier of a DLL's own
# manifest (type 24, id 2; id 1 is ignored for a DLL), and no other manifest.
if printf '%s\n' "$info" | grep -q '^resource 24 ' && ! printf '%s\n' "$info" | grep -qx 'resource 24 2'; then
    fail "no manifest resource with type 24 and id 2 (found: $(printf '%s\n' "$info" | grep '^resource 24 ' | tr '\n' ' '))"
elif ! printf '%s\n' "$info" | grep -qx 'resource 24 2'; then
    fail "no manifest resource with type 24 and id 2"
elif [ "$(printf '%s\n' "$info" | grep -c '^resource 24 ')" != 1 ]; then
    fail "more than one manifest resource"
else
    manifest=$("$peinfo" --resource 24 2 "$module")
    for piece in 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
                 'processorArchitecture="x86" publicKeyToken="6595b64144ccf1df" language="*"' \
                 'version="1.0.0.0"'; do
        printf '%s\n' "$manifest" | grep -qF "$piece" || fail "manifest lacks: $piece"
    done
fi

if [ "$failures" -eq 0 ]; then
    echo "exports, imports and manifest resource as expected"
    exit 0
fi
exit 1
