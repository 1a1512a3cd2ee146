#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with ASan and UBSan and runs each for a while.
# Usage: scripts/fuzz.sh [seconds per target, default 30]. Not part of the test command.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
need=()
for p in clang-14 libclang-rt-14-dev; do have "$p" || need+=("$p"); done
if [ ${#need[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
clangxx=$(command -v clang++-14 || command -v clang++)
out="$root/build/fuzz"
mkdir -p "$out"

# Each target with the pure sources it exercises.
declare -A sources=(
  [FuzzListText]="filelist/TextSplit.cpp"
  [FuzzPatternList]="filelist/TextSplit.cpp"
)
status=0
for target in "${!sources[@]}"; do
  srcs=()
  for s in ${sources[$target]}; do srcs+=("$root/$s"); done
  "$clangxx" -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root" "$root/tests/fuzz/$target.cpp" "${srcs[@]}" -o "$out/$target"
  corpus="$out/$target.corpus"
  mkdir -p "$corpus"
  echo "fuzz: $target for ${seconds}s"
  if ! (cd "$out" && "./$target" -max_total_time="$seconds" -max_len=6000 "$corpus" 2>"$out/$target.log"); then
    echo "fuzz: $target FAILED, see $out/$target.log"
    tail -n 30 "$out/$target.log"
    status=1
  else
    tail -n 1 "$out/$target.log"
  fi
done
exit $status
