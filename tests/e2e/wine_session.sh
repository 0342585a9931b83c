#!/usr/bin/env bash
# Starts or stops the Wine session that the end-to-end tests of one run share:
# a throwaway WINEPREFIX (never ~/.wine), a persistent wineserver so that each
# test starts quickly, and an Xvfb display for the error dialogs. The
# prefix is 32-bit unless ARCH says win64, where the 32-bit launcher runs
# under WoW64 and starts x64 programs.
#   wine_session.sh start|stop DIR [ARCH]
set -euo pipefail
action=$1
dir=$(realpath -m "$2")  # Wine takes only an absolute prefix
export WINEARCH=${3:-win32}
export WINEPREFIX="$dir/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

stop() {
  if [ -d "$WINEPREFIX" ]; then wineserver -k >/dev/null 2>&1 || true; fi
  if [ -f "$dir/xvfb.pid" ]; then kill "$(cat "$dir/xvfb.pid")" >/dev/null 2>&1 || true; fi
  rm -rf "$dir"
}

case "$action" in
  start)
    stop
    mkdir -p "$dir"
    # Xvfb writes its display number to fd 3 once it accepts clients. Nothing
    # started here may keep the test runner's output open.
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
      3>"$dir/display" </dev/null >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/xvfb.pid"
    for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
    [ -s "$dir/display" ] || { echo "Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2; exit 1; }
    export DISPLAY=":$(head -n 1 "$dir/display")"
    # The server first, so that wineboot and every test use the same one.
    mkdir -p "$WINEPREFIX"
    wineserver -p </dev/null >"$dir/wineserver.log" 2>&1
    wineboot -i </dev/null >"$dir/wineboot.log" 2>&1
    echo "Wine session in $dir on display $DISPLAY"
    ;;
  stop)
    stop
    ;;
  *)
    echo "usage: $0 start|stop DIR [win32|win64]" >&2
    exit 2
    ;;
esac
