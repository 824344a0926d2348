#!/usr/bin/env bash
# The long fuzz run: builds the fuzz targets with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) and runs each of them for
# SECONDS (default 600), then prints what each one did.
#
#   bench/fuzz/run.sh [SECONDS]
#
# The corpus grows in build-fuzz/tests/fuzz/corpus/<target>; a finding is
# written beside it as crash-<target>-... and makes the command fail.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-600}
build=${GLINTO_FUZZ_BUILD:-build-fuzz}
targets=(level_file hiscores editor_load game set_import)

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGLINTO_SDL=OFF -DGLINTO_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null

seeds() { [[ $1 == level_file || $1 == editor_load ]] && echo levels || echo "$1"; }
out=$build/tests/fuzz
failed=0
printf '%-12s %8s %10s %8s %8s %8s  %s\n' target seconds inputs exec/s cover corpus result
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t"
  log=$out/bench-$t.log
  result=clean
  "$out/fuzz_$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$out/crash-$t-" "$out/corpus/$t" "tests/fuzz/seeds/$(seeds "$t")" >"$log" 2>&1 ||
    { result="FINDING (see $log)"; failed=1; }
  runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
  rate=$(awk '/stat::average_exec_per_sec/ {print $2}' "$log")
  time=$(awk '/^Done [0-9]+ runs in/ {print $5}' "$log")
  cover=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | awk '{print $2}')
  corpus=$(find "$out/corpus/$t" -type f | wc -l)
  printf '%-12s %8s %10s %8s %8s %8s  %s\n' "$t" "${time:-?}" "${runs:-?}" "${rate:-?}" "${cover:-?}" "$corpus" "$result"
done
exit $failed
