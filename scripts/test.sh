#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test: native unit tests, the same
# under ASan and UBSan with a few seconds of each fuzz target, then under Wine the cross-built
# unit tests, the module checks and the host-simulator scripts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/bootstrap.sh
scripts/build.sh --sanitize
(cd build/native && ctest --output-on-failure)
(cd build/sanitize && ctest --output-on-failure -j"$(nproc 2>/dev/null || echo 2)")
source scripts/wineenv.sh
cd build/win32
ctest --output-on-failure -j2 "$@"
