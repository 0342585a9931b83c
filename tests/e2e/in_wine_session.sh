#!/usr/bin/env bash
# Runs a Windows program under Wine in the session that wine_session.sh
# started, from the given folder, and gives its exit code.
#   in_wine_session.sh SESSION_DIR FOLDER PROGRAM [ARGUMENT...]
set -euo pipefail
dir=$(realpath -m "$1")
cd "$2"
shift 2
export WINEPREFIX="$dir/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
DISPLAY=":$(head -n 1 "$dir/display")"
export DISPLAY
exec wine "$@"
