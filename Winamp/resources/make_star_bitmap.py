#!/usr/bin/env python3
"""Writes the tree item's image: a 16x16, 24-bit, uncompressed BMP of a
light-grey five-pointed star on black."""
import math
import struct
import sys

SIZE = 16
STAR = (0xC0, 0xC0, 0xC0)
BACKGROUND = (0, 0, 0)


def star_outline(cx, cy, outer, inner):
    points = []
    for i in range(10):
        radius = outer if i % 2 == 0 else inner
        angle = math.pi / 2 + i * math.pi / 5  # first point straight up
        points.append((cx + radius * math.cos(angle), cy - radius * math.sin(angle)))
    return points


def inside(x, y, polygon):
    hit = False
    j = len(polygon) - 1
    for i, (xi, yi) in enumerate(polygon):
        xj, yj = polygon[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def main(out_path):
    outline = star_outline(7.5, 8.6, 8.0, 3.3)
    row_bytes = (SIZE * 3 + 3) & ~3
    pixels = bytearray()
    for row in range(SIZE - 1, -1, -1):  # bottom-up rows
        line = bytearray()
        for col in range(SIZE):
            r, g, b = STAR if inside(col + 0.5, row + 0.5, outline) else BACKGROUND
            line += bytes((b, g, r))
        line += b"\0" * (row_bytes - len(line))
        pixels += line
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    with open(out_path, "wb") as f:
        f.write(header + info + pixels)


if __name__ == "__main__":
    main(sys.argv[1])
