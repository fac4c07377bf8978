#!/usr/bin/env bash
# A windowed frame of the demo: the Linux program under Mesa's offscreen driver and the
# Windows program under Wine on an X server (Xvfb; Mesa's OpenGL through Wine), both
# playing the shipped replay into the level for the same number of steps, then taking a
# screenshot. The two frames must match within the tolerance below.
#
#   tools/windows/wine_screenshot.sh LINUX_BIN WINDOWS_BIN [OUT_DIR]
#
# Without $DISPLAY it starts its own Xvfb (xvfb-run, Debian's xvfb and xauth).
set -euo pipefail
linux_bin=$(realpath "${1:?usage: $0 LINUX_BIN WINDOWS_BIN [OUT_DIR]}")
windows_bin=$(realpath "${2:?usage: $0 LINUX_BIN WINDOWS_BIN [OUT_DIR]}")
out=$(realpath -m "${3:-build/windows/wine-screenshot}")
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
# Mid-level: units, bullets, effects, terrain and the display are all on screen.
steps=${ORVANE_SCREENSHOT_STEPS:-1200}
# Both use llvmpipe; a frame may still differ at a few edge pixels by rounding in the
# two window systems' paths, never in what is drawn.
max_diff=8 max_share=0.001

# Each run plays on its own copy of the game folder: nothing it saves reaches game/.
rm -rf "$out"
mkdir -p "$out"
for side in linux windows; do cp -r "$here/../../game" "$out/game-$side"; done
export ORVANE_NO_DIALOGS=1 SDL_AUDIODRIVER=dummy ORVANE_LINK_PORT=1  # port 1 refuses at once: no monitor

status=0
(cd "$out/game-linux" && SDL_VIDEODRIVER=offscreen timeout 600 "$linux_bin/orvane" --root . \
   --replay Replays/win.rpl --steps "$steps" --screenshot "$out/linux.png" >"$out/linux.log" 2>&1) ||
  { echo "linux run: exit status $? (see $out/linux.log)"; status=1; }
(cd "$out/game-windows" && "$here/wine_run.sh" "$windows_bin/orvane.exe" --root . \
   --replay Replays/win.rpl --steps "$steps" --screenshot "$out/windows.png" >"$out/windows.log" 2>&1) ||
  { echo "windows run: exit status $? (see $out/windows.log)"; status=1; }
[ $status -eq 0 ] || exit $status
python3 "$here/png_compare.py" "$out/linux.png" "$out/windows.png" --max-diff $max_diff --max-share $max_share
