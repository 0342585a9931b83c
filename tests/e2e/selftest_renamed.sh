#!/usr/bin/env bash
# Runs launcher-selftest as a studio ships it: in a folder of its own beside
# the launcher under the game's name, and gives its exit code.
#   selftest_renamed.sh SESSION_DIR BUILD_DIR NAME [ARGUMENT...]
set -euo pipefail
session=$1
build=$2
name=$3
shift 3
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$build/launcher-selftest.exe" "$folder/"
cp "$build/launcher.exe" "$folder/$name"
status=0
"$(dirname "$0")/in_wine_session.sh" "$session" "$folder" launcher-selftest.exe "$@" || status=$?
exit "$status"
