#!/usr/bin/env bash
# Builds the plugin, the host simulator and the benchmark module, then runs bench/bench.lua
# under Wine. Usage: scripts/bench.sh [--quick]   (--quick: 1,000 and 10,000 files only)
# TOVEL_BENCH_BUILD chooses the build folder (default build/win32).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/bootstrap.sh
build="${TOVEL_BENCH_BUILD:-build/win32}"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target Tovelgrid hostsim bench
source scripts/wineenv.sh
# Start the session's own processes now, so that none of them holds on to our output.
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
cd "$build"
wine hostsim.exe Tovelgrid.lmd "$root/bench/bench.lua" bench.dll "$@"
wine hostsim.exe Tovelgrid.lmd "$root/bench/refresh.lua" "$@"
wine hostsim.exe Tovelgrid.lmd "$root/bench/slowwatch.lua" "$@"
wine hostsim.exe Tovelgrid.lmd "$root/bench/unload.lua"
