#!/usr/bin/env bash
# Measures the launcher against floors measured in the same run and prints
# one table: launch overhead and peak memory under Wine, the size of
# launcher.exe and what it imports, and natively the settings reader and the
# reading of 64 hostile GOG info files, and the check of lines that accept
# findings.
#   bench/run.sh [PAIRS]
# With LAUNCHER_REFERENCE=FILE (another build of launcher.exe, an earlier
# commit's say), the launch is measured against it too.
set -euo pipefail
cd "$(dirname "$0")/.."
pairs=${1:-40}
if [ -n "${LAUNCHER_REFERENCE:-}" ] && [ ! -f "$LAUNCHER_REFERENCE" ]; then
  echo "bench/run.sh: LAUNCHER_REFERENCE names no file: $LAUNCHER_REFERENCE" >&2
  exit 2
fi
scripts/install-deps.sh
cmake --workflow --preset windows >/dev/null
cmake --workflow --preset bench >/dev/null

session=$(pwd)/build/bench/wine-session
tests/e2e/wine_session.sh start "$session" >/dev/null
trap 'tests/e2e/wine_session.sh stop "$session"' EXIT
export WINEPREFIX="$session/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
DISPLAY=":$(head -n 1 "$session/display")"
export DISPLAY

# The road of one launch: a German user, a locale folder and one variable.
road="$session/road"
mkdir -p "$road/Voices German"
cp build/windows/launcher.exe build/windows/bench/bare.exe "$road/"
cp build/windows/bench/quit.exe "$road/Game.exe"
cp build/windows/bench/chain.exe "$road/Chain.exe"
cp build/windows/bench/poll_wait.exe "$road/"
printf 'binarypath=Game.exe\r\nlanguages=English,German\r\nlocalepath=Voices\r\nenvironmentvars=MODE=fast\r\n' \
  >"$road/launcher_settings.cfg"

exe=build/windows/launcher.exe
imports=$(i686-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | paste -sd, -)
echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) cores of" \
  "$(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n 1), $(wine --version)"
echo
echo "| figure | measured | goal |"
echo "|---|---|---|"
build/bench/bench/wine_bench overhead "$road" "$pairs"
if [ -n "${LAUNCHER_REFERENCE:-}" ]; then
  cp "$LAUNCHER_REFERENCE" "$road/reference.exe"
  build/bench/bench/wine_bench versus "$road" "$pairs" "${LAUNCHER_REFERENCE_NAME:-$LAUNCHER_REFERENCE}"
fi
echo "| size of the stripped release launcher.exe | $(($(stat -c %s "$exe") / 1024)) KB | at most 96 KB |"
echo "| DLLs launcher.exe imports | $imports | nothing beyond KERNEL32, USER32 and msvcrt |"
build/bench/bench/wine_bench memory "$road" 64
build/bench/bench/wine_bench wait "$road"
build/bench/bench/reader_bench
build/bench/bench/check_bench
