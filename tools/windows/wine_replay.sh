#!/usr/bin/env bash
# Plays the demo's shipped replay headless with the Linux and the Windows (under Wine)
# programs, each watched by the Linux orvane-monitor, and compares what they sent over
# the debug link, the input they recorded and the record files they saved.
#
#   tools/windows/wine_replay.sh LINUX_BIN WINDOWS_BIN [OUT_DIR]
#
# Exit status 0 when both runs ended well and gave the same bytes.
set -euo pipefail
linux_bin=$(realpath "${1:?usage: $0 LINUX_BIN WINDOWS_BIN [OUT_DIR]}")
windows_bin=$(realpath "${2:?usage: $0 LINUX_BIN WINDOWS_BIN [OUT_DIR]}")
out=$(realpath -m "${3:-build/windows/wine-replay}")
root=$(cd "$(dirname "$0")/../.." && pwd)/game
mkdir -p "$out"
rm -f "$out"/*.txt "$out"/*.rec "$out"/*.dat

export WINEPREFIX=${WINEPREFIX:-$out/wineprefix} WINEDEBUG=-all WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ORVANE_NO_DIALOGS=1
"$(dirname "$0")/wine_prefix.sh"

status=0
run() {  # name, program...
  local name=$1 port=$((20000 + RANDOM % 20000)); shift
  # Each run plays on its own copy of the game as shipped: it saves its record file
  # there, and neither the other run nor game/ sees it.
  rm -rf "$out/root-$name"
  cp -r "$root" "$out/root-$name"
  "$linux_bin/orvane-monitor" --port "$port" --once --out "$out/$name.txt" >/dev/null &
  local monitor=$!
  sleep 0.5
  (cd "$out/root-$name" && ORVANE_LINK_PORT=$port timeout 600 "$@" --headless --replay Replays/win.rpl \
     --record "$out/$name.rec" >"$out/$name.stdout" 2>"$out/$name.stderr") ||
    { echo "$name: exit status $?"; status=1; }
  wait "$monitor" || true
  cp "$out/root-$name/Global/Record.dat" "$out/$name.dat"
}

run linux "$linux_bin/orvane"
run windows wine "$windows_bin/orvane.exe"
wineserver -w || true

for f in txt rec dat; do  # link messages, recorded input, record file
  if cmp -s "$out/linux.$f" "$out/windows.$f"; then
    echo "same $f: $(wc -c <"$out/linux.$f") bytes"
  else
    echo "different $f: see $out/linux.$f and $out/windows.$f"
    status=1
  fi
done
exit $status
