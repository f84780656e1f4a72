#!/usr/bin/env python3
"""Draws the program's icon, jixplay.png (256 x 256, RGBA): a teal tile with
a cue list (three bars) and a white Go triangle. Standard library only; run
it again after changing the drawing and commit the PNG."""
import struct
import sys
import zlib

SIZE = 256
SUB = 4  # samples per pixel side, for smooth edges


def inside_rounded(x, y, margin, radius):
    lo, hi = margin, SIZE - margin
    if not (lo <= x <= hi and lo <= y <= hi):
        return False
    cx = min(max(x, lo + radius), hi - radius)
    cy = min(max(y, lo + radius), hi - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def inside_triangle(x, y):
    # Pointing right, on the tile's right half.
    ax, ay, bx, by, cx, cy = 150, 78, 150, 178, 214, 128
    def side(px, py, qx, qy):
        return (x - qx) * (py - qy) - (px - qx) * (y - qy)
    d1, d2, d3 = side(ax, ay, bx, by), side(bx, by, cx, cy), side(cx, cy, ax, ay)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


def inside_bar(x, y):
    for top in (78, 118, 158):
        if 42 <= x <= 132 and top <= y <= top + 20:
            return True
    return False


def colour(x, y):
    if not inside_rounded(x, y, 8, 40):
        return (0, 0, 0, 0)
    if inside_triangle(x, y):
        return (255, 255, 255, 255)
    if inside_bar(x, y):
        return (224, 246, 245, 255)
    shade = int(30 * y / SIZE)  # a little darker towards the bottom
    return (0, 169 - shade, 166 - shade, 255)


def pixel(px, py):
    acc = [0, 0, 0, 0]
    for sy in range(SUB):
        for sx in range(SUB):
            c = colour(px + (sx + 0.5) / SUB, py + (sy + 0.5) / SUB)
            a = c[3]
            for i in range(3):
                acc[i] += c[i] * a
            acc[3] += a
    n = SUB * SUB
    if acc[3] == 0:
        return (0, 0, 0, 0)
    return tuple(round(acc[i] / acc[3]) for i in range(3)) + (round(acc[3] / n),)


def png(rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "jixplay.png"
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    with open(out, "wb") as f:
        f.write(png(rows))
