#!/usr/bin/env bash
# The release package of the built module (scripts/package.sh --from its folder): its name and
# version, its files and their sums, a stripped module, and the examples run by hostsim against
# the packaged module unpacked into an empty folder, whose help page the help exports find; and
# the packaged runner that shows each example in the packaged hostsim.
# Usage: check_package.sh <Tovelgrid.lmd> <hostsim.exe>
set -uo pipefail
module=${1:?usage: check_package.sh <module> <hostsim>}
hostsim=${2:?usage: check_package.sh <module> <hostsim>}
source "$(dirname "$0")/_checklib.sh"

if ! "$root/scripts/package.sh" --from "$(dirname "$module")" --out "$work/out" >"$work/package.log" 2>&1; then
    echo "FAIL: scripts/package.sh failed:"
    cat "$work/package.log"
    exit 1
fi
zips=("$work"/out/Tovelgrid-*.zip)
[ ${#zips[@]} = 1 ] && [ -f "${zips[0]}" ] || { echo "FAIL: no single package in $work/out: $(ls "$work/out")"; exit 1; }
zip=${zips[0]}
version=$(basename "$zip" .zip)
version=${version#Tovelgrid-}
(cd "$work/out" && sha256sum --quiet -c "$(basename "$zip").sha256") || fail "the package's own sum does not match"

# Into an empty folder.
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip") || { echo "FAIL: the package does not unpack"; exit 1; }
top="$work/unpacked/Tovelgrid-$version"
expected="INSTALL.txt
LICENSE.txt
SHA256SUMS
Tovelgrid.html
Tovelgrid.lmd
hostsim/hostsim.exe
hostsim/lua5.1.dll
hostsim/try.lua
try-examples.cmd
$(cd "$root" && ls examples/*.lua)"
actual=$(cd "$work/unpacked" && find . -type f | sed 's|^\./||' | sed "s|^Tovelgrid-$version/||" | LC_ALL=C sort)
[ "$actual" = "$(printf '%s\n' "$expected" | LC_ALL=C sort)" ] ||
    fail "the package holds other files than expected:$(diff <(printf '%s\n' "$expected" | LC_ALL=C sort) <(printf '%s\n' "$actual") | sed 's/^/    /')"
(cd "$top" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the files"
[ "$(wc -l <"$top/SHA256SUMS")" = "$(($(printf '%s\n' "$expected" | wc -l) - 1))" ] || fail "SHA256SUMS does not list every file"

cmp -s "$top/Tovelgrid.html" "$root/docs/Tovelgrid.html" || fail "the packaged help page is not docs/Tovelgrid.html"
for file in "$root"/examples/*.lua; do
    cmp -s "$file" "$top/examples/$(basename "$file")" || fail "examples/$(basename "$file") differs in the package"
done
grep -qF "Tovelgrid $version" "$top/INSTALL.txt" || fail "the install note does not name version $version"
grep -q 'Tovelgrid.lmd and Tovelgrid.html' "$top/INSTALL.txt" || fail "the install note does not say to install both files"
grep -q 'MIT License' "$top/LICENSE.txt" || fail "no licence text"
if i686-w64-mingw32-objdump -h "$top/Tovelgrid.lmd" | grep -q '\.debug'; then fail "the module has debug sections"; fi
i686-w64-mingw32-nm "$top/Tovelgrid.lmd" 2>&1 | grep -q 'no symbols' || fail "the module is not stripped"
grep -qF "$version" "$root/README.md" || fail "the README does not name the version $version"

# The packaged module: its version, its help page, and the examples driven as a user would.
cat >"$work/packaged.lua" <<'EOF'
local T = require("hostsim.test")
T.case("version and help", function()
  T.eq(Host.PluginTexts().version, arg[1], "the version the module reports")
  local folder = Host.PluginPath():match("^(.*)\\[^\\]+$")
  T.eq(Host.PluginCall("velPlg_ShowHelpForPlugin", folder), 1, "the help page beside the module")
end)
T.finish()
EOF
wine "$hostsim" "$top/Tovelgrid.lmd" "$work/packaged.lua" "$version" >"$work/packaged.out" 2>&1 ||
    { fail "the packaged module:"; grep -v '^wine: ' "$work/packaged.out" | tr -d '\r'; }
examples=$(winepath -w "$top/examples")
wine "$hostsim" "$top/Tovelgrid.lmd" "$here/scripts/examples.lua" "$examples" >"$work/examples.out" 2>&1 ||
    { fail "the packaged examples:"; grep -v '^wine: ' "$work/examples.out" | tr -d '\r'; }
# The runner, as the install note says to use it: each example in the packaged hostsim, for a second.
i686-w64-mingw32-nm "$top/hostsim/hostsim.exe" 2>&1 | grep -q 'no symbols' || fail "the packaged hostsim is not stripped"
for example in file_picker drop_target log_viewer; do
    grep -q "try-examples.cmd $example" "$top/INSTALL.txt" || fail "the install note does not show the $example"
    shown=$(cd "$top" && wine cmd /c try-examples.cmd $example "$examples" 1 2>&1 | tr -d '\r')
    printf '%s\n' "$shown" | grep -qF "$example shows $examples\: close the window to end" ||
        fail "try-examples.cmd $example: $shown"
done

if [ "$failures" -eq 0 ]; then
    echo "package $(basename "$zip") as expected"
    exit 0
fi
exit 1
