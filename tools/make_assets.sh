#!/bin/sh
# Remakes every generated file of the demo game (game/): models, sprite sheets, the
# terrain, screen images, sounds and music, the shipped fonts, and the shipped replay of a won level. The
# outputs are committed, so the game runs without this; run it after changing a
# generator and commit what changed.
set -e
here=$(dirname "$0")
# Debian's own Python, which has the packages build.sh installs (fontTools); a python3
# earlier on PATH (pyenv and the like) may lack them.
python3() { if [ -x /usr/bin/python3 ]; then /usr/bin/python3 "$@"; else command python3 "$@"; fi; }
python3 "$here/models/make_ship.py"
python3 "$here/models/make_fleet.py"
python3 "$here/effect_sheets/make_effect_sheets.py"
python3 "$here/terrain_maps/make_terrain.py"
python3 "$here/demo_assets/make_demo_assets.py"
python3 "$here/tutorial/make_tutorial_assets.py"
python3 "$here/fonts/make_fonts.py"
# The shipped replay of a won level plays the built game: remade when it is built.
for bin in "$here/../build/test/bin" "$here/../build/release/bin"; do
  if [ -x "$bin/orvane-autopilot" ]; then
    "$bin/orvane-autopilot" --game "$here/../game"
    exit 0
  fi
done
echo "orvane-autopilot is not built: game/Replays/ left as it is" >&2
