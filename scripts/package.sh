#!/usr/bin/env bash
# Makes the release package out/Tovelgrid-<version>.zip: an optimised release build of the plugin
# (build/release), the module stripped, its help page, the worked examples, the licence, an
# install note, hostsim (stripped, with its Lua) and the one-line runner that shows an example in
# it, and SHA-256 sums; and out/Tovelgrid-<version>.zip.sha256 beside it.
# The version is the one the module reports, read from its definition in the source.
# Usage: scripts/package.sh [--from <folder with Tovelgrid.lmd, Tovelgrid.html, hostsim.exe and lua5.1.dll>]
#                           [--out <folder>]
#   --from packages an existing build instead of building (the package test uses it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
from=""
out="$root/out"
while [ $# -gt 0 ]; do
    case $1 in
    --from) from=$(cd "$2" && pwd); shift 2 ;;
    --out) mkdir -p "$2"; out=$(cd "$2" && pwd); shift 2 ;;
    *) echo "usage: scripts/package.sh [--from <build folder>] [--out <folder>]" >&2; exit 2 ;;
    esac
done

# The version: the one definition of the text that velPlg_GetPluginVersion hands out.
definitions=$(grep -rhoE --include='*.h' --include='*.cpp' --exclude-dir=.git --exclude-dir=.deps \
              --exclude-dir=build --exclude-dir=out --exclude-dir=tests --exclude-dir=hostsim --exclude-dir=bench \
              'PluginVersion\[\] = "[^"]+"' . || true)
if [ "$(printf '%s\n' "$definitions" | grep -c .)" != 1 ]; then
    echo "package: expected one definition of PluginVersion in the source, found: ${definitions:-none}" >&2
    exit 1
fi
version=$(printf '%s\n' "$definitions" | sed 's/.*"\(.*\)"/\1/')

if [ -z "$from" ]; then
    scripts/bootstrap.sh
    from="$root/build/release"
    cmake -S . -B "$from" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$from" -j"$(nproc 2>/dev/null || echo 2)" --target Tovelgrid helppage hostsim
fi
for file in Tovelgrid.lmd Tovelgrid.html hostsim.exe lua5.1.dll; do
    [ -f "$from/$file" ] || { echo "package: no $file in $from" >&2; exit 1; }
done

name="Tovelgrid-$version"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dir="$stage/$name"
mkdir -p "$dir/examples" "$dir/hostsim"
i686-w64-mingw32-strip --strip-all -o "$dir/Tovelgrid.lmd" "$from/Tovelgrid.lmd"
cp "$from/Tovelgrid.html" "$dir/"
cp examples/*.lua "$dir/examples/"
i686-w64-mingw32-strip --strip-all -o "$dir/hostsim/hostsim.exe" "$from/hostsim.exe"
cp "$from/lua5.1.dll" hostsim/try.lua "$dir/hostsim/"
# Text files with Windows line breaks, for the editors of the system the plugin runs on.
sed 's/\r$//; s/$/\r/' docs/LICENSE.txt >"$dir/LICENSE.txt"
sed "s/@VERSION@/$version/; s/\r\$//; s/\$/\r/" docs/INSTALL.txt >"$dir/INSTALL.txt"
sed 's/\r$//; s/$/\r/' hostsim/try-examples.cmd >"$dir/try-examples.cmd"
files=(Tovelgrid.lmd Tovelgrid.html INSTALL.txt LICENSE.txt try-examples.cmd $(cd "$dir" && ls examples/*.lua hostsim/*))
(cd "$dir" && sha256sum "${files[@]}" >SHA256SUMS)

mkdir -p "$out"
zip="$out/$name.zip"
rm -f "$zip" "$zip.sha256"
# Entries dated by the last commit, so that the same sources give the same archive.
stamp=$(TZ=UTC git log -1 --format=%cd --date=format-local:'%Y-%m-%d %H:%M:%S UTC' 2>/dev/null ||
        echo "2026-01-01 00:00:00 UTC")
(cd "$stage" && cmake -E tar cf "$zip" --format=zip --mtime="$stamp" \
    $(printf "$name/%s " "${files[@]}" SHA256SUMS))
(cd "$out" && sha256sum "$name.zip" >"$name.zip.sha256")
echo "package: $zip ($(stat -c %s "$zip") bytes)"
echo "package: $(cat "$zip.sha256")"
