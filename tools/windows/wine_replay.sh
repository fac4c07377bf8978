#!/usr/bin/env bash
# Plays the demo's shipped replay headless with the Linux and the Windows (under Wine)
# programs, each watched by the Linux orvane-monitor, and compares what they sent over
# the debug link and the record files they wrote.
#
#   tools/windows/wine_replay.sh LINUX_BIN WINDOWS_BIN [OUT_DIR]
#
# Each run plays on its own copy of the game folder, so both start from the same record
# file and game/ is left as it was. Exit status 0 when both runs ended well and gave the
# same bytes.
set -euo pipefail
linux_bin=$(realpath "${1:?usage: $0 LINUX_BIN WINDOWS_BIN [OUT_DIR]}")
windows_bin=$(realpath "${2:?usage: $0 LINUX_BIN WINDOWS_BIN [OUT_DIR]}")
out=$(realpath -m "${3:-build/windows/wine-replay}")
root=$(cd "$(dirname "$0")/../.." && pwd)/game
rm -rf "$out"/*.txt "$out"/*.rec "$out"/game-*
mkdir -p "$out"

export WINEPREFIX=${WINEPREFIX:-$out/wineprefix} WINEDEBUG=-all WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ORVANE_NO_DIALOGS=1
[ -d "$WINEPREFIX" ] || { wineboot -i >/dev/null 2>&1; wineserver -w; }

status=0
run() {  # name, program...
  local name=$1 port=$((20000 + RANDOM % 20000)); shift
  "$linux_bin/orvane-monitor" --port "$port" --once --out "$out/$name.txt" >/dev/null &
  local monitor=$!
  sleep 0.5
  cp -r "$root" "$out/game-$name"
  (cd "$out/game-$name" && ORVANE_LINK_PORT=$port timeout 600 "$@" --headless --replay Replays/win.rpl \
     --record "$out/$name.rec" >"$out/$name.stdout" 2>"$out/$name.stderr") ||
    { echo "$name: exit status $?"; status=1; }
  wait "$monitor" || true
}

run linux "$linux_bin/orvane"
run windows wine "$windows_bin/orvane.exe"
wineserver -w || true

# The link's messages, the input each run recorded, and the record file the game saved.
for f in linux.txt linux.rec game-linux/Global/Record.dat; do
  g=${f//linux/windows}
  if cmp -s "$out/$f" "$out/$g"; then
    echo "same $f: $(wc -c <"$out/$f") bytes"
  else
    echo "different: $out/$f and $out/$g"
    status=1
  fi
done
exit $status
