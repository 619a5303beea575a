#!/usr/bin/env python3
"""Draws the forms' images and the program icon.

    make_images.py <output dir>

Writes, as 32-bit PNG with straight alpha:
    form1_tab.png        30 x 120, the panel's tab (triangle pointing left)
    compactmode_tab.png  30 x 120, the strip's tab (triangle pointing right)
    filler.png           30 x 1440
    end.png              30 x 30
and corvella.ico (32 x 32 and 16 x 16, 16 colours).

Every image is a black bar whose alpha gives it a shaded left edge; the tabs
carry the brand, turned to read from bottom to top, and a small triangle in
white."""
import os
import struct
import sys
import zlib

WIDTH = 30
# Alpha of the bar, from the left edge; the rest of each row is BAR_ALPHA.
EDGE = (224, 225, 224, 219, 212, 205, 200, 195, 193)
BAR_ALPHA = 191
# The softer left edge at the top of the tab and at the bottom of the end piece.
SOFT_EDGE = (207, 207, 206, 204, 200, 197, 194, 193, 192)
# The last row of the filler.
FILLER_LAST = (222, 223, 222, 218, 211, 204, 199, 195, 192)

TAB_HEIGHT = 120
FILLER_HEIGHT = 1440
FILLER_FADE_ROWS = 6
END_HEIGHT = 30
END_FADE_FIRST = 16
TAB_FADE_ROWS = 3

BRAND_TOP, BRAND_BOTTOM = 21, 111  # rows, inclusive
BRAND_LEFT, BRAND_RIGHT = 7, 19    # columns, inclusive
TRIANGLE_TOP = 7
TRIANGLE_HEIGHT = 7

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)

# The brand's letters upright, 13 rows each (ascender, x-height, descender);
# '#' is white. They are set left to right and then turned a quarter turn
# counter-clockwise, so the word reads from the bottom of the tab to the top.
GLYPHS = {
    "q": [
        "............",
        "............",
        "...#####.##.",
        "..##...####.",
        ".##.....###.",
        "##.......##.",
        "##.......##.",
        "##.......##.",
        ".##.....###.",
        "..##...####.",
        "...#####.##.",
        ".........##.",
        "........####",
    ],
    "u": [
        "...........",
        "...........",
        "##.......##",
        "##.......##",
        "##.......##",
        "##.......##",
        "##.......##",
        "##.......##",
        "##......###",
        ".##....####",
        "..#####..##",
        "...........",
        "...........",
    ],
    "i": [
        "..##..",
        "......",
        ".###..",
        "..##..",
        "..##..",
        "..##..",
        "..##..",
        "..##..",
        "..##..",
        "..##..",
        "######",
        "......",
        "......",
    ],
    "l": [
        ".###..",
        "..##..",
        "..##..",
        "..##..",
        "..##..",
        "..##..",
        "..##..",
        "..##..",
        "..##..",
        "..##..",
        "######",
        "......",
        "......",
    ],
    "o": [
        "...........",
        "...........",
        "...#####...",
        "..##...##..",
        ".##.....##.",
        "##.......##",
        "##.......##",
        "##.......##",
        ".##.....##.",
        "..##...##..",
        "...#####...",
        "...........",
        "...........",
    ],
}
BRAND = "quillo"


def trimmed(glyph):
    """The glyph without empty columns on either side."""
    columns = [c for c in range(len(glyph[0])) if any(row[c] == "#" for row in glyph)]
    first, last = columns[0], columns[-1]
    return [row[first:last + 1] for row in glyph]


def brand_upright(width):
    """The word set upright in `width` columns: the letters' own widths, and the
    space left over shared out between them as evenly as whole pixels allow."""
    letters = [trimmed(GLYPHS[c]) for c in BRAND]
    ink = sum(len(g[0]) for g in letters)
    gaps = len(letters) - 1
    spare = width - ink
    if spare < gaps:
        raise ValueError("the brand does not fit")
    rows = [""] * 13
    for i, glyph in enumerate(letters):
        for r in range(13):
            rows[r] += glyph[r]
        if i < gaps:
            gap = spare // gaps + (1 if i < spare % gaps else 0)
            for r in range(13):
                rows[r] += "." * gap
    return rows


def bar(height):
    """Alpha rows of the plain bar."""
    row = list(EDGE) + [BAR_ALPHA] * (WIDTH - len(EDGE))
    return [list(row) for _ in range(height)]


def fade_edge(alpha, row, towards, share):
    """Moves the left edge of one row from the bar's values towards `towards`
    by `share` (0..1), rounding to whole alpha steps."""
    for c, target in enumerate(towards):
        alpha[row][c] = EDGE[c] - round((EDGE[c] - target) * share)


def tab_alpha():
    alpha = bar(TAB_HEIGHT)
    for r in range(TAB_FADE_ROWS):
        fade_edge(alpha, r, SOFT_EDGE, (TAB_FADE_ROWS - r) / TAB_FADE_ROWS)
    return alpha


def filler_alpha():
    alpha = bar(FILLER_HEIGHT)
    first = FILLER_HEIGHT - FILLER_FADE_ROWS
    for r in range(first, FILLER_HEIGHT):
        fade_edge(alpha, r, FILLER_LAST, (r - first + 1) / FILLER_FADE_ROWS)
    return alpha


def end_alpha():
    alpha = bar(END_HEIGHT)
    steps = END_HEIGHT - END_FADE_FIRST
    for r in range(END_FADE_FIRST, END_HEIGHT):
        fade_edge(alpha, r, SOFT_EDGE, (r - END_FADE_FIRST + 1) / steps)
    return alpha


def tab_marks(triangle_points_left):
    """The set of (row, column) pixels that are white in a tab."""
    marks = set()
    word = brand_upright(BRAND_BOTTOM - BRAND_TOP + 1)
    for y, line in enumerate(word):
        for x, cell in enumerate(line):
            if cell == "#":
                # A quarter turn counter-clockwise: the word's first letter at
                # the bottom, the letters' tops towards the left edge.
                marks.add((BRAND_BOTTOM - x, BRAND_LEFT + y))
    middle = TRIANGLE_TOP + TRIANGLE_HEIGHT // 2
    for step in range(4):
        # Column by column from the flat side (7 pixels) to the tip (1 pixel).
        column = 17 - step if triangle_points_left else 13 + step
        for r in range(middle - (3 - step), middle + (3 - step) + 1):
            marks.add((r, column))
    return marks


def pixels(alpha, marks=frozenset()):
    return [[(WHITE + (255,)) if (r, c) in marks else (BLACK + (alpha[r][c],))
             for c in range(WIDTH)] for r in range(len(alpha))]


def png(rows):
    """A PNG file of RGBA rows (8 bits per channel, no interlace)."""
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)  # filter: none
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# The icon: a window with a blue title bar and a white client area, in the
# 16-colour palette of the classic display adapters.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK_INDEX, NAVY_INDEX, SILVER_INDEX, GREY_INDEX, BLUE_INDEX, WHITE_INDEX = 0, 4, 7, 8, 12, 15


def window_picture(size):
    """Rows of palette indices, None for see-through pixels."""
    if size == 32:
        left, top, right, bottom, title = 1, 3, 30, 28, 6
    else:
        left, top, right, bottom, title = 0, 1, 15, 14, 3
    image = [[None] * size for _ in range(size)]
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if x in (left, right) or y in (top, bottom):
                colour = BLACK_INDEX
            elif y <= top + title:
                colour = BLUE_INDEX if y < top + title else NAVY_INDEX
            else:
                colour = WHITE_INDEX
            image[y][x] = colour
    # Three small buttons at the right of the title bar.
    if size == 32:
        for n in range(3):
            x0 = right - 2 - n * 5 - 3
            for y in range(top + 2, top + 5):
                for x in range(x0, x0 + 4):
                    image[y][x] = SILVER_INDEX
    else:
        for y in range(top + 1, top + 3):
            image[y][right - 2] = image[y][right - 3] = SILVER_INDEX
    return image


def icon_image(size):
    """One icon image: a BITMAPINFOHEADER, the palette, the 4-bit colour rows
    and the 1-bit transparency mask, rows bottom-up."""
    picture = window_picture(size)
    xor_stride = ((size * 4 + 31) // 32) * 4
    and_stride = ((size + 31) // 32) * 4
    xor = bytearray()
    mask = bytearray()
    for row in reversed(picture):
        line = bytearray(xor_stride)
        bits = bytearray(and_stride)
        for x, index in enumerate(row):
            value = 0 if index is None else index
            line[x // 2] |= value << (4 if x % 2 == 0 else 0)
            if index is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        xor += line
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0,
                         len(xor) + len(mask), 0, 0, 16, 0)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    return header + palette + bytes(xor) + bytes(mask)


def ico(sizes):
    images = [icon_image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    write(os.path.join(out_dir, "form1_tab.png"), png(pixels(tab_alpha(), tab_marks(True))))
    write(os.path.join(out_dir, "compactmode_tab.png"), png(pixels(tab_alpha(), tab_marks(False))))
    write(os.path.join(out_dir, "filler.png"), png(pixels(filler_alpha())))
    write(os.path.join(out_dir, "end.png"), png(pixels(end_alpha())))
    write(os.path.join(out_dir, "corvella.ico"), ico([32, 16]))


if __name__ == "__main__":
    main(sys.argv[1])
