#!/usr/bin/env bash
# The C++ sources keep the committed .clang-format: prints the files that would change.
# One pinned formatter, clang-format 19, which Debian 12 and 13 both package (bootstrap installs it;
# other versions lay some lines out otherwise). Usage: check_format.sh [ignored]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
formatter=${TOVEL_CLANG_FORMAT:-clang-format-19}
if ! command -v "$formatter" >/dev/null; then
    echo "FAIL: $formatter not installed (scripts/bootstrap.sh installs it)"
    exit 1
fi
failures=0
while IFS= read -r file; do
    if ! "$formatter" --style=file "$file" | cmp -s - "$file"; then
        echo "FAIL: $file is not formatted ($formatter -i $file)"
        failures=$((failures + 1))
    fi
done < <(git ls-files 'plugin/*' 'actions/*' 'events/*' 'core/*' 'filelist/*' 'winlib/*' 'hostsim/*' 'bench/*' \
             'tests/unit/*' 'tests/fuzz/*' 'tests/tools/*' 'tests/seams/*' | grep -E '\.(cpp|h)$')
[ "$failures" -eq 0 ] && echo "format ok"
exit $((failures > 0))
