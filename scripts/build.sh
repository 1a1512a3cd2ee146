#!/usr/bin/env bash
# Builds the native unit tests and the 32-bit Windows plugin, host simulator and benchmark.
#   --sanitize        also the sanitizer build (build/sanitize: clang, ASan and UBSan, the unit
#                     tests and the fuzz targets)
#   --sanitize-only   only the sanitizer build
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)
main=1
sanitize=0
case "${1:-}" in
    --sanitize) sanitize=1 ;;
    --sanitize-only) sanitize=1; main=0 ;;
    "") ;;
    *) echo "usage: scripts/build.sh [--sanitize | --sanitize-only]" >&2; exit 2 ;;
esac
if [ "$main" = 1 ]; then
    cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build/native -j"$jobs"
    cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build/win32 -j"$jobs"
fi
if [ "$sanitize" = 1 ]; then
    cmake -S . -B build/sanitize -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=Debug -DTOVEL_SANITIZE=ON >/dev/null
    cmake --build build/sanitize -j"$jobs"
fi
