#!/usr/bin/env python3
"""Writes the level's 3D models into game/Models/: the player's fighter, three enemy
types, the boss and its turrets, a missile, a power-up, two buildings and a wreck, the
colour palette they are painted from, and their object list (Fleet.txt).

Run from anywhere: python3 tools/models/make_fleet.py   (or tools/make_assets.sh)

Every model is drawn with one shared texture, a palette of 16 flat colours: each shape
takes its colour by pointing all its texture coordinates at the middle of one palette
cell. Shapes are boxes and n-sided prisms (cylinders, discs, cones). Models face +z
(a heading of 0) with +y up. The output is the same on every run.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_ship import box, num  # noqa: E402  (one box builder for every model)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "effect_sheets"))
from make_effect_sheets import write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "game", "Models")

# Palette cells, 4 x 4 cells of 16 x 16 pixels in a 64 x 64 texture.
PALETTE = [
    (200, 205, 215), (90, 95, 110), (220, 50, 40), (255, 150, 40),
    (255, 230, 80), (90, 220, 255), (60, 110, 230), (70, 200, 90),
    (250, 250, 250), (160, 70, 220), (120, 85, 60), (40, 35, 35),
    (150, 150, 140), (255, 240, 150), (240, 60, 200), (120, 20, 30),
]
GREY, DARK, RED, ORANGE, YELLOW, CYAN, BLUE, GREEN, WHITE, PURPLE, BROWN, SOOT, CONCRETE, LAMP, MAGENTA, MAROON = range(16)


def cell_uv(colour):
    cx, cy = colour % 4, colour // 4
    return ((cx * 16 + 8) / 64, (cy * 16 + 8) / 64)


def palette_pixel(x, y):
    r, g, b = PALETTE[(y // 16) * 4 + x // 16]
    return r, g, b, 255


def painted_box(lo, hi, colour):
    verts, tris = box(lo, hi)
    uv = cell_uv(colour)
    return [(p, uv, n) for p, _, n in verts], tris


def oriented(p, q, r, n):
    """The triangle (p, q, r) in the winding the box builder uses for outward normal n."""
    e1 = [q[i] - p[i] for i in range(3)]
    e2 = [r[i] - p[i] for i in range(3)]
    c = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])
    return (p, q, r) if sum(c[i] * n[i] for i in range(3)) >= 0 else (p, r, q)


def unit(v):
    length = math.sqrt(sum(c * c for c in v)) or 1.0
    return tuple(c / length for c in v)


def prism(sides, r0, r1, a0, a1, colour, axis="y", centre=(0, 0, 0), twist=0.0, caps=True):
    """An n-sided frustum along axis from a0 (radius r0) to a1 (radius r1), capped at
    both ends unless caps is false (a zero radius makes a point, so sides=4 with r1=0 is
    a pyramid)."""
    def place(u, v, a):
        x, y, z = {"y": (u, a, v), "z": (u, v, a), "x": (a, u, v)}[axis]
        return (x + centre[0], y + centre[1], z + centre[2])

    def ring(r, a):
        return [place(r * math.cos(twist + 2 * math.pi * k / sides), r * math.sin(twist + 2 * math.pi * k / sides), a)
                for k in range(sides)]

    low, high = ring(r0, a0), ring(r1, a1)
    uv = cell_uv(colour)
    axis_dir = {"y": (0, 1, 0), "z": (0, 0, 1), "x": (1, 0, 0)}[axis]
    verts, tris = [], []

    def face(points, n):
        base = len(verts)
        for p in points:
            verts.append((p, uv, n))
        for k in range(1, len(points) - 1):
            p, q, r = points[0], points[k], points[k + 1]
            same = oriented(p, q, r, n)[1] is q
            tris.append((base, base + k, base + k + 1) if same else (base, base + k + 1, base + k))

    for k in range(sides):
        j = (k + 1) % sides
        quad = [low[k], low[j], high[j], high[k]]
        mid = [sum(p[i] for p in quad) / 4 - centre[i] for i in range(3)]
        along = sum(mid[i] * axis_dir[i] for i in range(3))
        n = unit(tuple(mid[i] - along * axis_dir[i] + (r0 - r1) / max(1e-6, abs(a1 - a0)) * axis_dir[i]
                       * math.hypot(*[mid[i] - along * axis_dir[i] for i in range(3)]) for i in range(3)))
        pts = [p for i, p in enumerate(quad) if p not in quad[:i]]
        if len(pts) >= 3:
            face(pts, n)
    if r0 > 0 and caps:
        face(list(reversed(low)), tuple(-c for c in axis_dir))
    if r1 > 0 and caps:
        face(high, axis_dir)
    return verts, tris


def merge(*shapes):
    verts, tris = [], []
    for v, t in shapes:
        base = len(verts)
        verts += v
        tris += [(a + base, b + base, c + base) for a, b, c in t]
    return verts, tris


# Models: name -> list of parts (name, parent, offset, shapes) and postures
# (degrees about x, y, z per part name; positions stay the offsets).
def fighter():
    return [
        ("Hull", "", (0, 0, 0), merge(painted_box((-4, -2, -15), (4, 2, 15), GREY),
                                      prism(4, 4, 0, 15, 24, GREY, axis="z", twist=math.pi / 4))),
        ("Cockpit", "hull", (0, 3, 4), merge(painted_box((-2, -1, -3), (2, 1.5, 3), CYAN))),
        ("WingL", "hull", (-4, 0, -2), merge(painted_box((-14, -0.5, -5), (0, 0.5, 5), BLUE),
                                             painted_box((-15, -1, -6), (-13, 1, 6), WHITE))),
        ("WingR", "hull", (4, 0, -2), merge(painted_box((0, -0.5, -5), (14, 0.5, 5), BLUE),
                                            painted_box((13, -1, -6), (15, 1, 6), WHITE))),
        ("Engine", "hull", (0, 0, -16), merge(painted_box((-3, -1.5, -1.5), (3, 1.5, 1.5), ORANGE))),
    ], [{}, {"WingL": (0, 0, -20), "WingR": (0, 0, 20)}]


def dart():
    return [
        ("Body", "", (0, 0, 0), merge(prism(4, 3, 0.5, -8, 12, RED, axis="z", twist=math.pi / 4),
                                      painted_box((-1.5, 1, -4), (1.5, 3, 3), DARK))),
        ("WingL", "body", (-2, 0, -3), merge(painted_box((-10, -0.4, -4), (0, 0.4, 3), MAROON))),
        ("WingR", "body", (2, 0, -3), merge(painted_box((0, -0.4, -4), (10, 0.4, 3), MAROON))),
    ], [{}, {"WingL": (0, 0, 30), "WingR": (0, 0, -30)}]


def saucer():
    return [
        ("Disc", "", (0, 0, 0), merge(prism(10, 14, 9, -2, 1.5, PURPLE), prism(10, 9, 14, -4, -2, DARK))),
        ("Dome", "disc", (0, 1.5, 0), merge(prism(8, 6, 2, 0, 5, CYAN))),
        ("Ring", "disc", (0, -1, 0), merge(*[painted_box((12 * math.cos(a) - 1.5, -1, 12 * math.sin(a) - 1.5),
                                                         (12 * math.cos(a) + 1.5, 1, 12 * math.sin(a) + 1.5), YELLOW)
                                             for a in [k * math.pi / 3 for k in range(6)]])),
    ], [{}]


def bomber():
    return [
        ("Body", "", (0, 0, 0), merge(painted_box((-6, -3, -18), (6, 3, 16), GREEN),
                                      prism(6, 5, 1, 16, 24, GREEN, axis="z"))),
        ("Wings", "body", (0, 0, -2), merge(painted_box((-26, -0.8, -7), (26, 0.8, 5), DARK))),
        ("PodL", "wings", (-16, -2, 0), merge(prism(8, 3, 3, -9, 9, GREY, axis="z"))),
        ("PodR", "wings", (16, -2, 0), merge(prism(8, 3, 3, -9, 9, GREY, axis="z"))),
        ("Tail", "body", (0, 3, -16), merge(painted_box((-0.8, 0, -3), (0.8, 8, 2), ORANGE))),
    ], [{}]


def boss():
    """The boss's body. Posture 1 closed; posture 2 open: the wings swing out and the
    shield drops, baring the red eye (its weak spot)."""
    return [
        ("Core", "", (0, 0, 0), merge(prism(8, 30, 22, -8, 8, DARK, twist=math.pi / 8),
                                      painted_box((-12, 8, -20), (12, 14, 14), GREY))),
        ("Eye", "core", (0, 0, 26), merge(prism(8, 6, 4, -3, 3, RED, axis="z"))),
        ("Shield", "core", (0, 0, 30), merge(painted_box((-14, -7, 0), (14, 7, 3), PURPLE))),
        ("WingL", "core", (-26, 0, 0), merge(painted_box((-40, -2, -16), (0, 2, 12), MAROON),
                                             painted_box((-42, -4, -18), (-36, 4, 14), ORANGE))),
        ("WingR", "core", (26, 0, 0), merge(painted_box((0, -2, -16), (40, 2, 12), MAROON),
                                            painted_box((36, -4, -18), (42, 4, 14), ORANGE))),
        ("Fin", "core", (0, 14, -10), merge(painted_box((-1.5, 0, -10), (1.5, 14, 6), RED))),
    ], [{}, {"WingL": (0, 25, -15), "WingR": (0, -25, 15), "Shield": (80, 0, 0)}]


def turret():
    return [
        ("Base", "", (0, 0, 0), merge(prism(6, 9, 7, -3, 3, GREY))),
        ("Barrel", "base", (0, 4, 0), merge(painted_box((-1.5, -1.5, 0), (1.5, 1.5, 16), DARK),
                                            painted_box((-2.5, -2.5, 14), (2.5, 2.5, 18), ORANGE))),
    ], [{}]


def missile():
    return [
        ("Body", "", (0, 0, 0), merge(prism(6, 1.2, 1.2, -6, 5, WHITE, axis="z"),
                                      prism(6, 1.2, 0, 5, 8, RED, axis="z"),
                                      painted_box((-3, -0.2, -6), (3, 0.2, -3), RED),
                                      painted_box((-0.2, -3, -6), (0.2, 3, -3), RED))),
    ], [{}]


def power_up():
    return [
        ("Gem", "", (0, 0, 0), merge(prism(4, 7, 0, 0, 8, GREEN), prism(4, 0, 7, -8, 0, GREEN))),
        ("Core", "gem", (0, 0, 0), merge(painted_box((-2, -2, -2), (2, 2, 2), WHITE))),
    ], [{}]


def tower():
    return [
        ("Block", "", (0, 0, 0), merge(painted_box((-12, 0, -12), (12, 70, 12), CONCRETE),
                                       *[painted_box((-12.5, y, -6), (12.5, y + 4, 6), LAMP) for y in (12, 30, 48)])),
        ("Mast", "block", (0, 70, 0), merge(prism(4, 1.5, 0.5, 0, 22, GREY), painted_box((-2, 22, -2), (2, 25, 2), RED))),
    ], [{}]


def depot():
    return [
        ("Hall", "", (0, 0, 0), merge(painted_box((-30, 0, -18), (30, 16, 18), CONCRETE),
                                      prism(8, 16, 16, -30, 30, GREY, axis="x", centre=(0, 16, 0)))),
        ("Tank", "hall", (44, 0, 0), merge(prism(10, 10, 10, 0, 22, ORANGE))),
    ], [{}]


def wreck():
    return [
        ("Hull", "", (0, 0, 0), merge(painted_box((-6, 0, -16), (6, 5, 10), SOOT),
                                      painted_box((-5, 5, -10), (5, 7, 0), BROWN))),
        ("Wing", "hull", (6, 1, -2), merge(painted_box((0, -0.5, -5), (18, 0.5, 5), DARK))),
    ], [{"Wing": (0, 20, -25)}]


def bolt(colour):
    def make():
        return [("Bolt", "", (0, 0, 0), merge(prism(6, 2, 2, -7, 6, colour, axis="z"),
                                              prism(6, 2, 0, 6, 10, WHITE, axis="z")))], [{}]
    return make


def shell():
    return [("Ball", "", (0, 0, 0), merge(prism(8, 3, 5, -4, 0, MAGENTA), prism(8, 5, 3, 0, 4, MAGENTA),
                                          prism(8, 3, 0, 4, 6, WHITE), prism(8, 0, 3, -6, -4, WHITE)))], [{}]


def sky_dome():
    """The level's sky, seen from inside: a ring of wall around the world, pale at the
    horizon and deep blue above. It has no roof and no floor: the camera looks down, so
    only the far wall shows above the ground, and the software renderer does not fill
    the whole screen with sky that the ground then covers. It is drawn first and without
    the depth test, so everything covers it; the scene lights it by its emissive colour."""
    return [("Dome", "", (0, 0, 0), merge(prism(24, 2600, 2600, -100, 250, CYAN, caps=False),
                                          prism(24, 2600, 2600, 250, 1600, BLUE, caps=False)))], [{}]


MODELS = [
    ("Fighter", fighter), ("Dart", dart), ("Saucer", saucer), ("Bomber", bomber),
    ("Boss", boss), ("Turret", turret), ("Missile", missile), ("PowerUp", power_up),
    ("Bolt", bolt(CYAN)), ("EnemyBolt", bolt(ORANGE)), ("Shell", shell),
    ("SkyDome", sky_dome), ("Tower", tower), ("Depot", depot), ("Wreck", wreck),
]


# Shots glow: drawn additively over what is behind them.
GLOWING = ("Bolt", "EnemyBolt", "Shell")


def mesh_text(name, parts):
    lines = ["// %s, written by tools/models/make_fleet.py: one section per part." % name]
    for part, parent, off, (verts, tris) in parts:
        lines += ["[%s]" % part, "parent=" + parent, "offset=" + ",".join(num(v) for v in off), "rotation=0,0,0",
                  str(len(verts))]
        lines += [",".join(num(v) for v in (*p, *t, *n)) for p, t, n in verts]
        lines.append(str(len(tris)))
        lines += ["%d,%d,%d" % t for t in tris]
    return "\n".join(lines) + "\n"


def posture_text(name, parts, postures):
    lines = ["// %s postures: x, y, z, then degrees about x, y, z, one line per part." % name,
             "FrameCount=%d" % len(postures)]
    for i, turns in enumerate(postures, 1):
        lines.append("[%d]" % i)
        for part, _, off, _ in parts:
            lines.append(",".join(num(v) for v in (*off, *turns.get(part, (0, 0, 0)))))
    return "\n".join(lines) + "\n"


def write(name, text):
    with open(os.path.join(OUT, name), "w", newline="\n") as f:
        f.write(text)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "palette.png"), 64, 64, palette_pixel)
    listing = ["// The level's 3D object types (Scene.LoadObject3DFromListFile), written by",
               "// tools/models/make_fleet.py. Every model is painted from palette.png."]
    for name, make in MODELS:
        parts, postures = make()
        write(name + ".txt", mesh_text(name, parts))
        write(name + ".pos", posture_text(name, parts, postures))
        listing += ["[%s]" % name, "3dData=%s.txt" % name, "animation=%s.pos" % name, "texture=palette.png"]
        listing += ["RenderMode=add"] if name in GLOWING else []
        listing += ["NoCulling=1", "NoZBuffer=1"] if name == "SkyDome" else []
        listing.append("")
    write("Fleet.txt", "\n".join(listing))


if __name__ == "__main__":
    main()
