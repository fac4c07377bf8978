#!/usr/bin/env python3
"""Compares two PNG images pixel by pixel (8-bit RGB or RGBA, not interlaced, as the
engine's screenshots are) and fails when they differ by more than a tolerance.

  png_compare.py A.png B.png [--max-diff N] [--max-share S]

A pixel differs when one of its channels differs by more than N (default 0). The images
match when they have the same size and at most the share S (default 0.0) of their pixels
differ. Prints the size, the count of pixels that differ at all, the count beyond N and
the largest channel difference."""
import argparse
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, color, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(color)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlacing is read")
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("a")
    ap.add_argument("b")
    ap.add_argument("--max-diff", type=int, default=0)
    ap.add_argument("--max-share", type=float, default=0.0)
    args = ap.parse_args()
    wa, ha, ca, ra = read_png(args.a)
    wb, hb, cb, rb = read_png(args.b)
    if (wa, ha) != (wb, hb):
        print(f"different sizes: {wa}x{ha} and {wb}x{hb}")
        return 1
    differ = beyond = largest = 0
    for la, lb in zip(ra, rb):
        if la == lb and ca == cb:
            continue
        for x in range(wa):
            pa, pb = la[x * ca:x * ca + 3], lb[x * cb:x * cb + 3]
            d = max(abs(p - q) for p, q in zip(pa, pb))
            if d:
                differ += 1
                beyond += d > args.max_diff
                largest = max(largest, d)
    share = beyond / (wa * ha)
    ok = share <= args.max_share
    print(f"{wa}x{ha}: {differ} pixels differ, {beyond} by more than {args.max_diff} "
          f"({share:.4%}, allowed {args.max_share:.4%}); largest channel difference {largest}: "
          f"{'match' if ok else 'NO MATCH'}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
