#!/usr/bin/env bash
# Checks that the product folders form layers: each includes only folders below it, in the
# order plugin -> actions -> events -> core -> filelist -> winlib, and that hostsim includes no
# product header. Reads the #include lines of the sources in each folder and its sub-folders
# (a sub-folder belongs to its folder's layer); prints every include that breaks the order.
# Usage: check_layers.sh [ignored arguments]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
layers=(plugin actions events core filelist winlib)
rank() {
    local i
    for i in "${!layers[@]}"; do [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }; done
    echo -1
}
failures=0
for folder in "${layers[@]}" hostsim; do
    from=$(rank "$folder")
    while IFS= read -r file; do
        while IFS= read -r target; do
            to=$(rank "$target")
            [ "$to" -lt 0 ] && continue   # not a product folder
            if [ "$folder" = hostsim ] || [ "$to" -lt "$from" ]; then
                echo "FAIL: ${file#"$root"/} includes $target/ (${folder}/ may not include it)"
                failures=$((failures + 1))
            fi
        done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z]*\)\/.*"/\1/p' "$file")
    done < <(find "$root/$folder" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
done
if [ "$failures" -gt 0 ]; then
    echo "$failures include(s) against the layer order ${layers[*]}"
    exit 1
fi
echo "layers ok: ${layers[*]}"
