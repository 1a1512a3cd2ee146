#!/usr/bin/env bash
# Checks the built module from outside: its export names, the DLLs it imports and its manifest
# resource. Usage: check_exports.sh <Tovelgrid.lmd> [hostsim.exe]
set -uo pipefail
module=${1:?usage: check_exports.sh <module> [hostsim]}
objdump=i686-w64-mingw32-objdump
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

dump=$("$objdump" -p "$module") || { echo "FAIL: objdump cannot read $module"; exit 1; }

expected="Tovelgrid_Create
Tovelgrid_GetPath
Tovelgrid_GetSelectedItem
Tovelgrid_GetSelectedItemTable
Tovelgrid_GetSelectedItemType
Tovelgrid_SetCallback
Tovelgrid_SetDisplay
Tovelgrid_SetDropFiles
Tovelgrid_SetPath
Tovelgrid_SetPattern
velPlg_Action_RegisterActions
velPlg_GetAuthorInfo
velPlg_GetLuaVersion
velPlg_GetPluginActionXML
velPlg_GetPluginName
velPlg_GetPluginVersion
velPlg_GetSDKVersion
velPlg_OnProjectBuild
velPlg_ShowHelpForAction
velPlg_ShowHelpForPlugin"

# The name table: "[   n] name" lines after "[Ordinal/Name Pointer] Table", up to the blank line.
exports=$(printf '%s\n' "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
          sed -n 's/^[[:space:]]*\[ *[0-9]*\] \(.*\)$/\1/p' | LC_ALL=C sort)
if [ "$exports" != "$(printf '%s\n' "$expected" | LC_ALL=C sort)" ]; then
    fail "export names differ from the expected twenty:"
    diff <(printf '%s\n' "$expected" | LC_ALL=C sort) <(printf '%s\n' "$exports") | sed 's/^/    /'
fi
if printf '%s\n' "$exports" | grep -q '@'; then
    fail "decorated export names: $(printf '%s\n' "$exports" | grep '@' | tr '\n' ' ')"
fi

# Imports: system DLLs and the host's lua5.1.dll only.
imports=$(printf '%s\n' "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$imports" ] || fail "no import table found"
printf '%s\n' "$imports" | grep -qix 'lua5.1.dll' || fail "lua5.1.dll is not imported"
system='^(kernel32|user32|gdi32|comctl32|shell32|ole32|oleaut32|shlwapi|advapi32|msvcrt|comdlg32|uxtheme|msimg32|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'
while IFS= read -r dll; do
    [ -z "$dll" ] && continue
    lower=$(printf '%s' "$dll" | tr 'A-Z' 'a-z')
    [ "$lower" = "lua5.1.dll" ] && continue
    printf '%s\n' "$lower" | grep -Eq "$system" || fail "imports a non-system DLL: $dll"
done <<< "$imports"

# The manifest resource (type 24, id 1) asking for common controls version 6.
resources=$(i686-w64-mingw32-windres -i "$module" -J coff -O rc 2>/dev/null)
manifest=$(printf '%s\n' "$resources" | sed -n '/^1 24 /,/^END/p')
if [ -z "$manifest" ]; then
    fail "no manifest resource with type 24 and id 1"
else
    for piece in 'name=""Microsoft.Windows.Common-Controls"" version=""6.0.0.0""' \
                 'processorArchitecture=""x86"" publicKeyToken=""6595b64144ccf1df"" language=""*""' \
                 'version=""1.0.0.0""'; do
        printf '%s\n' "$manifest" | grep -qF "$piece" || fail "manifest lacks: $piece"
    done
fi

if [ "$failures" -eq 0 ]; then
    echo "exports, imports and manifest resource as expected"
    exit 0
fi
exit 1
