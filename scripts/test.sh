#!/usr/bin/env bash
# Installs what is missing, builds launcher.exe and the native tests, and runs
# every test: the unit tests natively, under AddressSanitizer and UBSan, and
# cross-built under Wine; a short run of each fuzz target; the checks of the
# built file, of signing and of the release bundle; and the end-to-end tests
# under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --workflow --preset host-asan
# The benchmarks are built, so that a change of the code they call cannot
# leave bench/run.sh broken; they run only there.
cmake --workflow --preset bench
scripts/fuzz.sh 15
cmake --workflow --preset windows
cmake --workflow --preset host
