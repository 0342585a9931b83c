#!/usr/bin/env bash
# Installs what is missing, builds launcher.exe and the native tests, and runs
# every test: the unit tests natively and under AddressSanitizer and UBSan, a
# short run of each fuzz target, and the end-to-end tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --workflow --preset host-asan
scripts/fuzz.sh 15
cmake --workflow --preset windows
cmake --workflow --preset host
