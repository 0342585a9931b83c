#!/usr/bin/env bash
# Builds launcher.exe and runs it under Wine on the example game folder, as a
# German user would start it, then shows the launcher's account and what the
# example game received.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --workflow --preset windows >/dev/null

run=$(mktemp -d)
trap 'WINEPREFIX="$run/prefix" wineserver -k >/dev/null 2>&1 || true; rm -rf "$run"' EXIT
cp -r example/game "$run/game"
cp build/windows/launcher.exe "$run/game/"
cp build/windows/demo.exe "$run/game/Demo.exe"
export WINEPREFIX="$run/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
echo "Preparing a throwaway Wine prefix..."
wineboot -i >/dev/null 2>&1

echo "== launcher_settings.cfg"
cat "$run/game/launcher_settings.cfg"
echo "== The launcher's account (LC_ALL=de_DE.UTF-8 wine launcher.exe > launch.log)"
(cd "$run/game" && LC_ALL=de_DE.UTF-8 wine launcher.exe >launch.log && echo "exit code 0" >>launch.log) ||
  echo "exit code $?" >>"$run/game/launch.log"
tr -d '\r' <"$run/game/launch.log"
echo "== What Demo.exe received"
for _ in $(seq 100); do [ -s "$run/game/received.txt" ] && break; sleep 0.1; done
tr -d '\r' <"$run/game/received.txt"
