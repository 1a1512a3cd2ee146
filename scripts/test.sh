#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test: native unit tests, then
# under Wine the cross-built unit tests, the module checks and the host-simulator scripts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/bootstrap.sh
scripts/build.sh
(cd build/native && ctest --output-on-failure)
source scripts/wineenv.sh
cd build/win32
ctest --output-on-failure -j2 "$@"
