#!/usr/bin/env python3
"""Makes the font files the repository ships, from fonts Debian packages:

- game/Fonts/wqy-microhei-gb2312.ttf: WenQuanYi Micro Hei (fonts-wqy-microhei) cut to
  ASCII, Latin-1, general punctuation, CJK punctuation, full-width forms and the 6763
  Chinese characters of GB2312, so the demo's text looks the same on every machine
  without shipping the whole 5 MB collection. Its names are kept: it is that font.
- tests/render_text/data/OrvaneFixtureSans.ttf: DejaVu Sans (fonts-dejavu-core) cut to
  "ABC" and renamed, a family no system has, for the tests of a game's own fonts. Its
  licence asks that a changed font carry another name.

Each font's licence file is copied beside it. Needs python3-fonttools."""
import os
import shutil

from fontTools import subset
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))


def cut(source, out, text="", unicodes=(), font_number=0, rename=None):
    options = subset.Options()
    options.font_number = font_number
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text, unicodes=list(unicodes))
    subsetter.subset(font)
    if rename:
        family, postscript = rename
        for record in font["name"].names:
            if record.nameID in (1, 16):
                record.string = family
            elif record.nameID == 4:
                record.string = family
            elif record.nameID == 6:
                record.string = postscript
            elif record.nameID == 3:
                record.string = postscript + "-generated"
    os.makedirs(os.path.dirname(out), exist_ok=True)
    subset.save_font(font, out, options)


def gb2312_hanzi():
    chars = []
    for high in range(0xB0, 0xF8):
        for low in range(0xA1, 0xFF):
            try:
                chars.append(bytes([high, low]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    return "".join(chars)


def main():
    wqy = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
    ranges = [(0x20, 0x7E), (0xA0, 0xFF), (0x2000, 0x206F), (0x3000, 0x303F), (0xFF00, 0xFFEF)]
    unicodes = [c for lo, hi in ranges for c in range(lo, hi + 1)]
    fonts = os.path.join(REPO, "game", "Fonts")
    cut(wqy, os.path.join(fonts, "wqy-microhei-gb2312.ttf"), text=gb2312_hanzi(), unicodes=unicodes)
    shutil.copyfile("/usr/share/doc/fonts-wqy-microhei/copyright", os.path.join(fonts, "wqy-microhei-LICENSE.txt"))

    data = os.path.join(REPO, "tests", "render_text", "data")
    cut("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", os.path.join(data, "OrvaneFixtureSans.ttf"), text="ABC",
        rename=("Orvane Fixture Sans", "OrvaneFixtureSans"))
    shutil.copyfile("/usr/share/doc/fonts-dejavu-core/copyright", os.path.join(data, "OrvaneFixtureSans-LICENSE.txt"))


if __name__ == "__main__":
    main()
