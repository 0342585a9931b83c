#!/usr/bin/env bash
# Builds the fuzz targets and runs each for SECONDS (default 60), starting
# from the seed corpus in tests/fuzz/corpus; what they find on the way is
# kept in build/fuzz/corpus. Prints each target's executions.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --workflow --preset fuzz >/dev/null
for target in settings_reader value_forms launch_sequence; do
  corpus=build/fuzz/corpus/$target
  mkdir -p "$corpus" build/fuzz/findings
  log=build/fuzz/$target.log
  if ! build/fuzz/tests/fuzz/${target}_fuzz "$corpus" tests/fuzz/corpus/$target \
      -max_total_time="$seconds" -print_final_stats=1 -max_len=4096 \
      -artifact_prefix=build/fuzz/findings/${target}- >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz: $target found a fault; the input is in build/fuzz/findings" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz: $target ran $runs inputs in ${seconds}s with no finding"
done
