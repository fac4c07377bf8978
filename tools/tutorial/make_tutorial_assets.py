#!/usr/bin/env python3
"""Writes the pictures and models of the tutorial's game roots (docs/tutorial/*/): the
fighter, the dart and the bolt of the demo (with their palette) in every step, the
explosion sheet from the step that adds explosions on, and the palette once more for the
display of the last step.

Run from anywhere: python3 tools/tutorial/make_tutorial_assets.py   (or tools/make_assets.sh)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "models"))
sys.path.insert(0, os.path.join(HERE, "..", "effect_sheets"))
import make_fleet  # noqa: E402
from make_effect_sheets import blast, write_png  # noqa: E402

TUTORIAL = os.path.join(HERE, "..", "..", "docs", "tutorial")
STEPS = ["1-formation", "2-weapon", "3-explosion", "4-hud"]
MODELS = [("Fighter", make_fleet.fighter), ("Dart", make_fleet.dart), ("Bolt", make_fleet.bolt(make_fleet.CYAN))]


def main():
    for i, step in enumerate(STEPS):
        models = os.path.join(TUTORIAL, step, "Models")
        os.makedirs(models, exist_ok=True)
        write_png(os.path.join(models, "palette.png"), 64, 64, make_fleet.palette_pixel)
        for name, make in MODELS:
            parts, postures = make()
            for ext, text in ((".txt", make_fleet.mesh_text(name, parts)),
                              (".pos", make_fleet.posture_text(name, parts, postures))):
                with open(os.path.join(models, name + ext), "w", newline="\n") as f:
                    f.write(text)
        if i >= 2:
            write_png(os.path.join(TUTORIAL, step, "Effects", "blast.png"), 512, 64, blast)
        if i >= 3:  # the display's pictures: cells of the same palette, beside its layout
            write_png(os.path.join(TUTORIAL, step, "UI", "palette.png"), 64, 64, make_fleet.palette_pixel)


if __name__ == "__main__":
    main()
