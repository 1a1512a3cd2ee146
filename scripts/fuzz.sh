#!/usr/bin/env bash
# Runs the libFuzzer targets of tests/fuzz (clang, ASan, UBSan; the sanitizer build in
# build/sanitize) for a number of inputs each, as many at once as there are cores, and prints
# each target's executions, time, rate and coverage. Not part of the test command, which runs
# each target for a few seconds.
# Usage: scripts/fuzz.sh [inputs per target, default 10000000] [target...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runs=${1:-10000000}
shift || true
scripts/bootstrap.sh
scripts/build.sh --sanitize-only
out="$root/build/sanitize/fuzz"
read -r -a options <"$out/options"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in tests/fuzz/Fuzz*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
parallel=$(nproc 2>/dev/null || echo 2)

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Writes <target>.ms, its time, when the target ran its inputs without a finding.
run_target() {
    local target=$1 start
    start=$(now_ms)
    rm -f "$out/$target.ms"
    if (cd "$out" && "../$target" -runs="$runs" "${options[@]}" -artifact_prefix="$out/$target-" \
            "$out/$target.corpus" >"$out/$target.log" 2>&1); then
        echo "$(($(now_ms) - start))" >"$out/$target.ms"
    else
        echo "fuzz: $target FAILED, see $out/$target.log"
        tail -n 30 "$out/$target.log"
    fi
}

echo "fuzz: ${#targets[@]} targets, $runs inputs each, $parallel at a time; logs in $out"
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
    run_target "$target" &
done
wait

status=0
printf '%-22s %12s %9s %10s %6s %7s\n' target executions seconds "exec/s" cov corpus
for target in "${targets[@]}"; do
    log="$out/$target.log"
    if [ ! -f "$out/$target.ms" ]; then
        printf '%-22s FAILED (%s)\n' "$target" "$log"
        status=1
        continue
    fi
    executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
    ms=$(cat "$out/$target.ms")
    done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n1)
    cov=$(printf '%s\n' "$done_line" | sed -n 's/.* cov: \([0-9]*\).*/\1/p')
    corpus=$(printf '%s\n' "$done_line" | sed -n 's/.* corp: \([0-9]*\)\/.*/\1/p')
    printf '%-22s %12s %9s %10s %6s %7s\n' "$target" "$executed" "$((ms / 1000)).$((ms % 1000 / 100))" \
        "$((executed * 1000 / (ms > 0 ? ms : 1)))" "$cov" "$corpus"
done
exit $status
