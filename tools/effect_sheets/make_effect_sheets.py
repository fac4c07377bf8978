#!/usr/bin/env python3
"""Draws the small sprite sheets of the demo game's effects (game/Effects/; the level's
sheets in game/Effects/World/).

Run from anywhere:  python3 tools/effect_sheets/make_effect_sheets.py
Only the standard library is used; the output is the same on every run.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "game", "Effects")


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), rows top to bottom."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter: none
        for x in range(width):
            rows.extend(bytes(max(0, min(255, int(round(c)))) for c in pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def disc(x, y, cx, cy, radius, soft):
    """1 inside the disc, fading to 0 over soft pixels at its edge."""
    d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
    return max(0.0, min(1.0, (radius - d) / soft + 1.0))


def explosion(x, y):
    """256 x 64: four 64 x 64 frames of a fireball that grows and cools."""
    f, lx = divmod(x, 64)
    grow = 12 + 6 * f
    core = disc(lx, y, 32, 32, grow, 3.0)
    ring = disc(lx, y, 32, 32, grow + 6, 4.0) - disc(lx, y, 32, 32, grow - 2, 2.0)
    heat = 1.0 - f / 4.0
    r = 255 * min(1.0, core + ring)
    g = 220 * core * heat + 90 * ring
    b = 120 * core * heat * heat
    a = 255 * min(1.0, core + 0.8 * ring)
    return r, g, b, a


def spark(x, y):
    """64 x 16: four 16 x 16 frames of a shrinking white-yellow star."""
    f, lx = divmod(x, 16)
    size = 6.0 - 1.2 * f
    dx, dy = abs(lx + 0.5 - 8), abs(y + 0.5 - 8)
    cross = max(0.0, 1.0 - min(dx, dy) / 1.5) * max(0.0, 1.0 - max(dx, dy) / size)
    glow = disc(lx, y, 8, 8, size * 0.5, 1.5)
    v = min(1.0, cross + glow)
    return 255, 240, 160 + 95 * glow, 255 * v


def beacon(x, y):
    """64 x 32: two 32 x 32 frames of an opaque magenta disc with a lighter rim."""
    f, lx = divmod(x, 32)
    inside = disc(lx, y, 16, 16, 13, 1.0)
    rim = inside - disc(lx, y, 16, 16, 10 - f, 1.0)
    return 255, 40 + 120 * rim, 200, 255 * (1.0 if inside >= 0.5 else 0.0)


def twinkle(x, y):
    """64 x 16: four 16 x 16 frames of a cyan screen sparkle."""
    f, lx = divmod(x, 16)
    size = 7.0 - abs(f - 1.5) * 1.5
    d = disc(lx, y, 8, 8, size, 1.0)
    return 120 * d, 255, 255, 255 * (1.0 if d >= 0.5 else 0.0)


def stars(x, y):
    """256 x 256 night sky: dark blue deepening downwards, stars in the upper three
    quarters only (the lowest quarter stays plain)."""
    base = (4, 10, 40 + 40 * y / 255)
    if y < 192:
        h = ((x * 374761393 + y * 668265263) & 0xFFFFFFFF)
        h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
        h = (h ^ (h >> 16)) & 0xFFFF
        if h < 60:
            level = 150 + (h * 7) % 105
            return level, level, 255, 255
    return base[0], base[1], base[2], 255


def blast(x, y):
    """512 x 64: eight 64 x 64 frames of a fireball that swells, cools and turns to
    smoke (the level's explosions in the world)."""
    f, lx = divmod(x, 64)
    t = f / 7.0
    radius = 10 + 20 * math.sqrt(t)
    core = disc(lx, y, 32, 32, radius * (1.0 - 0.8 * t), 3.0)
    cloud = disc(lx, y, 32, 32, radius, 5.0)
    h = ((lx * 73856093) ^ (y * 19349663) ^ (f * 83492791)) & 0xFFFF
    grain = 0.8 + 0.2 * (h / 65535.0)
    heat = max(0.0, 1.0 - 1.3 * t)
    smoke = 90 * (1 - heat)
    r = (255 * heat + smoke) * grain
    g = (200 * heat * core + 120 * heat + smoke) * grain
    b = (80 * heat * core + smoke) * grain
    a = 255 * min(1.0, core + cloud * (0.9 - 0.6 * t))
    return min(255, r), min(255, g), min(255, b), a


def puff(x, y):
    """128 x 32: four 32 x 32 frames of a grey smoke puff that grows and thins."""
    f, lx = divmod(x, 32)
    d = disc(lx, y, 16, 16, 7 + 2.5 * f, 5.0)
    return 170, 170, 175, 200 * d * (1.0 - 0.2 * f)


def orb(x, y):
    """64 x 16: four 16 x 16 frames of a pulsing magenta orb."""
    f, lx = divmod(x, 16)
    glow = disc(lx, y, 8, 8, 4.5 + abs(f - 1.5), 3.0)
    core = disc(lx, y, 8, 8, 2.5, 1.5)
    return 255, 80 + 175 * core, 230, 255 * glow


def trails(x, y):
    """64 x 32 bands laid along stripes: a blue-white exhaust (top half) and grey smoke
    (bottom half); both fade towards the stripe's old end (x = 0) and their edges."""
    band, ly = divmod(y, 16)
    along = x / 63.0
    across = max(0.0, 1.0 - abs(ly + 0.5 - 8) / 8.0)
    if band == 0:
        return 150 + 105 * across, 200 + 55 * across, 255, 255 * along * across
    return 150, 150, 155, 200 * along * across ** 0.7


def main():
    write_png(os.path.join(OUT, "Sprites", "explosion.png"), 256, 64, explosion)
    write_png(os.path.join(OUT, "Sprites", "spark.png"), 64, 16, spark)
    write_png(os.path.join(OUT, "Sprites", "beacon.png"), 64, 32, beacon)
    write_png(os.path.join(OUT, "Sprites", "twinkle.png"), 64, 16, twinkle)
    write_png(os.path.join(OUT, "stars.png"), 256, 256, stars)
    world = os.path.join(OUT, "World")
    write_png(os.path.join(world, "Anims", "blast.png"), 512, 64, blast)
    write_png(os.path.join(world, "Anims", "puff.png"), 128, 32, puff)
    write_png(os.path.join(world, "Anims", "spark.png"), 64, 16, spark)
    write_png(os.path.join(world, "Anims", "orb.png"), 64, 16, orb)
    write_png(os.path.join(world, "Billboards", "orb.png"), 64, 16, orb)
    write_png(os.path.join(world, "Stripes", "trails.png"), 64, 32, trails)


if __name__ == "__main__":
    main()
