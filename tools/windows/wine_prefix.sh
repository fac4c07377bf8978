#!/usr/bin/env bash
# Makes the Wine prefix $WINEPREFIX once, under a lock, so that checks started in
# parallel wait for one wineboot instead of racing their own.
set -euo pipefail
: "${WINEPREFIX:?wine_prefix: WINEPREFIX is not set}"
export WINEDEBUG=-all WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
[ -f "$WINEPREFIX/.ready" ] && exit 0
mkdir -p "$(dirname "$WINEPREFIX")"
exec 8>"$WINEPREFIX.lock"
flock 8
if [ ! -f "$WINEPREFIX/.ready" ]; then
  rm -rf "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  [ -d "$WINEPREFIX/drive_c" ] || { echo "wine_prefix: no Wine prefix could be made in $WINEPREFIX" >&2; exit 1; }
  touch "$WINEPREFIX/.ready"
fi
