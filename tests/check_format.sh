#!/usr/bin/env bash
# The C++ sources keep the committed .clang-format: prints the files that would change.
# The tree is formatted with clang-format 14 (Debian 12); other versions lay some lines out
# otherwise, so without version 14 the check is skipped with a note. Usage: check_format.sh [ignored]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
version=$(clang-format --version 2>/dev/null | sed -n 's/.*version \([0-9]*\)\..*/\1/p')
if [ "$version" != 14 ]; then
    echo "clang-format 14 not installed (found: ${version:-none}): format not checked"
    exit 0
fi
failures=0
while IFS= read -r file; do
    if ! clang-format --style=file "$file" | cmp -s - "$file"; then
        echo "FAIL: $file is not formatted (clang-format -i $file)"
        failures=$((failures + 1))
    fi
done < <(git ls-files 'plugin/*' 'actions/*' 'events/*' 'core/*' 'filelist/*' 'winlib/*' 'hostsim/*' 'bench/*' \
             'tests/unit/*' 'tests/fuzz/*' 'tests/tools/*' 'tests/seams/*' | grep -E '\.(cpp|h)$')
[ "$failures" -eq 0 ] && echo "format ok"
exit $((failures > 0))
