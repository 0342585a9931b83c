#!/usr/bin/env bash
# Installs what is missing, builds launcher.exe and the native tests, and runs
# every test: the native unit tests and the end-to-end tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --workflow --preset windows
cmake --workflow --preset host
