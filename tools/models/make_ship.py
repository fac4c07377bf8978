#!/usr/bin/env python3
"""Writes the demo ship: its mesh, postures, shader pair and object list, into
game/Models/. Run from anywhere: python3 tools/models/make_ship.py

The ship is five boxes: a hull (the root), a cockpit, two wings and an engine. Wings
hinge at the hull's sides, so posture 2 (wings raised) turns them about z.
"""
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "game", "Models")

# name, parent, offset, box min, box max (part space)
PARTS = [
    ("Hull", "", (0, 0, 0), (-4, -2, -15), (4, 2, 15)),
    ("Cockpit", "hull", (0, 3, 4), (-2, -1, -3), (2, 1.5, 3)),
    ("WingL", "hull", (-4, 0, -2), (-14, -0.5, -5), (0, 0.5, 5)),
    ("WingR", "hull", (4, 0, -2), (0, -0.5, -5), (14, 0.5, 5)),
    ("Engine", "hull", (0, 0, -16), (-3, -1.5, -1.5), (3, 1.5, 1.5)),
]

# Postures: degrees about x, y, z per part; positions are the parts' offsets.
POSTURES = [
    {},                                   # 1: cruise, wings level
    {"WingL": (0, 0, -25), "WingR": (0, 0, 25)},  # 2: wings raised
]


def num(v):
    s = ("%.4f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def box(lo, hi):
    """24 vertices (4 per face, face normals) and 12 triangles wound clockwise as seen
    from outside, the front-face convention of the engine's culling."""
    faces = [
        ((1, 0, 0), lambda a, b: (hi[0], a, b), (lo[1], hi[1]), (lo[2], hi[2])),
        ((-1, 0, 0), lambda a, b: (lo[0], a, b), (lo[1], hi[1]), (lo[2], hi[2])),
        ((0, 1, 0), lambda a, b: (a, hi[1], b), (lo[0], hi[0]), (lo[2], hi[2])),
        ((0, -1, 0), lambda a, b: (a, lo[1], b), (lo[0], hi[0]), (lo[2], hi[2])),
        ((0, 0, 1), lambda a, b: (a, b, hi[2]), (lo[0], hi[0]), (lo[1], hi[1])),
        ((0, 0, -1), lambda a, b: (a, b, lo[2]), (lo[0], hi[0]), (lo[1], hi[1])),
    ]
    verts, tris = [], []
    for n, at, (a0, a1), (b0, b1) in faces:
        corners = [at(a0, b0), at(a0, b1), at(a1, b1), at(a1, b0)]
        uv = [(0, 1), (0, 0), (1, 0), (1, 1)]
        p, q, r = corners[0], corners[1], corners[2]
        e1 = [q[i] - p[i] for i in range(3)]
        e2 = [r[i] - p[i] for i in range(3)]
        cross = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])
        if sum(cross[i] * n[i] for i in range(3)) < 0:
            corners.reverse()
            uv.reverse()
        base = len(verts)
        for c, t in zip(corners, uv):
            verts.append((c, t, n))
        tris += [(base, base + 1, base + 2), (base, base + 2, base + 3)]
    return verts, tris


def mesh_text():
    lines = ["// The demo ship, written by tools/models/make_ship.py: one section per part."]
    for name, parent, off, lo, hi in PARTS:
        verts, tris = box(lo, hi)
        lines += ["[%s]" % name, "parent=" + parent, "offset=" + ",".join(num(v) for v in off), "rotation=0,0,0",
                  str(len(verts))]
        for (p, t, n) in verts:
            lines.append(",".join(num(v) for v in (*p, *t, *n)))
        lines.append(str(len(tris)))
        lines += ["%d,%d,%d" % t for t in tris]
    return "\n".join(lines) + "\n"


def posture_text():
    lines = ["// Ship postures: x, y, z, then degrees about x, y, z, one line per part.",
             "FrameCount=%d" % len(POSTURES)]
    for i, turns in enumerate(POSTURES, 1):
        lines.append("[%d]" % i)
        for name, _, off, _, _ in PARTS:
            rx, ry, rz = turns.get(name, (0, 0, 0))
            lines.append(",".join(num(v) for v in (*off, rx, ry, rz)))
    return "\n".join(lines) + "\n"


VERTEX_SHADER = """// The demo ship's vertex shader: the scene's first light on every part, plus the part's
// emissive colour scaled by fGlow (set by the scene script).
float4x4 matWorld;
float4x4 matViewProj;
float4 vLightDir;
float4 vLightDiffuse;
float4 vLightAmbient;
float4 vMtrlDiffuse;
float4 vMtrlAmbient;
float4 vMtrlEmissive;
float fGlow = 0;

struct VS_OUTPUT
{
    float4 Pos : POSITION;
    float4 Diff : COLOR0;
};

VS_OUTPUT Main(float4 Pos : POSITION, float3 Normal : NORMAL)
{
    VS_OUTPUT o;
    o.Pos = mul(mul(Pos, matWorld), matViewProj);
    float3 n = normalize(mul(Normal, (float3x3)matWorld));
    float ndl = max(0, dot(n, -normalize(vLightDir.xyz)));
    o.Diff = saturate(vMtrlAmbient * vLightAmbient + vMtrlDiffuse * vLightDiffuse * ndl + vMtrlEmissive * fGlow);
    o.Diff.a = 1;
    return o;
}
"""

PIXEL_SHADER = """// The demo ship's pixel shader: the lit vertex colour as it is.
float4 Main(float4 Diff : COLOR0) : COLOR
{
    return Diff;
}
"""

OBJECT_LIST = """// 3D object types of the demo (Scene.LoadObject3DFromListFile).
// No texture: the ship is drawn through its shader pair. Its engine throws sparks and
// pulls an exhaust trail (load the scene's animations and stripes first).
[Ship]
3dData=Ship.txt
animation=Ship.pos
vertexShader=$\\Models\\Ship.vs
PixelShader=$\\Models\\Ship.ps
anim1=Spark
stripe1=Exhaust
"""


def write(name, text):
    with open(os.path.join(OUT, name), "w", newline="\n") as f:
        f.write(text)


def main():
    os.makedirs(OUT, exist_ok=True)
    write("Ship.txt", mesh_text())
    write("Ship.pos", posture_text())
    write("Ship.vs", VERTEX_SHADER)
    write("Ship.ps", PIXEL_SHADER)
    write("Objects.txt", OBJECT_LIST)


if __name__ == "__main__":
    main()
