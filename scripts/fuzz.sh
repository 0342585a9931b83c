#!/usr/bin/env bash
# Builds the fuzz targets and runs each for SECONDS (default 60) with WORKERS
# processes (default 1), starting from the seed corpus in tests/fuzz/corpus;
# what they find on the way is kept in build/fuzz/corpus. An input that
# takes longer than FUZZ_INPUT_SECONDS (default 5) or more memory than
# FUZZ_RSS_MB (default 2048) is a finding, as a crash is, in fork mode too.
# Prints each target's executions.
#   scripts/fuzz.sh [SECONDS] [WORKERS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
workers=${2:-1}
input_seconds=${FUZZ_INPUT_SECONDS:-5}
rss_mb=${FUZZ_RSS_MB:-2048}
cmake --workflow --preset fuzz >/dev/null
for target in settings_reader value_forms launch_sequence program_file report_json steam_manifest gog_info \
  gog_play_task ini_reader; do
  corpus=build/fuzz/corpus/$target
  mkdir -p "$corpus" build/fuzz/findings
  log=build/fuzz/$target.log
  options=(-max_total_time="$seconds" -print_final_stats=1 -max_len=4096
    -timeout="$input_seconds" -rss_limit_mb="$rss_mb"
    -artifact_prefix=build/fuzz/findings/$target-)
  # Fork mode would go on past a slow or large input unless told not to.
  [ "$workers" -gt 1 ] && options+=(-fork="$workers" -ignore_timeouts=0 -ignore_ooms=0
    -ignore_crashes=0)
  seeds=tests/fuzz/corpus/$target
  mkdir -p "$seeds"
  if ! build/fuzz/tests/fuzz/${target}_fuzz "$corpus" "$seeds" "${options[@]}" \
      >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz: $target found a fault; the input is in build/fuzz/findings" >&2
    exit 1
  fi
  # One process reports its total at the end; several, in their last status line.
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  [ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9]*\):.*/\1/p' "$log" | tail -n 1)
  echo "fuzz: $target ran $runs inputs in ${seconds}s with $workers worker(s), no finding"
done
