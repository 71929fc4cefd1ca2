#!/usr/bin/env python3
"""Draws the options page's pictures from simple shapes and writes them as
Windows resources files:

  archive.ico  the archive-type section's icon: 32x32 in 16 and 256 colours,
               48x48 in 256 colours, 16x16 in 16 and 256 colours
  sampler.ico  the sampler section's icon: 32x32 in 256 colours
  logo.bmp     the About section's logo: 117x33 in 256 colours
  toolbox.bmp  the control's toolbox picture: 16x15 in 16 colours

Usage: draw_pictures.py OUTPUT_FOLDER. The output depends on nothing but this
script, so every build makes the same files.
"""
import math
import os
import struct
import sys

SUPERSAMPLE = 4

# The 16 colours of the standard VGA palette, in Windows' order.
VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def palette256():
    """The 16 VGA colours, a 6x6x6 colour cube and a ramp of greys."""
    colours = list(VGA16)
    steps = [0, 51, 102, 153, 204, 255]
    colours += [(r, g, b) for r in steps for g in steps for b in steps]
    colours += [(8 + 10 * i, 8 + 10 * i, 8 + 10 * i) for i in range(24)]
    return colours


PALETTE256 = palette256()

# ---------------------------------------------------------------------------
# Shapes. A picture is a list of (shape, colour) drawn in order onto a canvas
# whose coordinates run from 0 to 1 in both directions; each shape says
# whether a point lies inside it.


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_out, r_in):
    return lambda x, y: r_in * r_in <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out


def segment(x0, y0, x1, y1, width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def render(shapes, width, height, background=None):
    """RGBA pixels (rows top to bottom), each averaged over SUPERSAMPLE^2 samples."""
    pixels = []
    n = SUPERSAMPLE
    for py in range(height):
        row = []
        for px in range(width):
            r = g = b = a = 0.0
            for sy in range(n):
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) / width
                    y = (py + (sy + 0.5) / n) / height
                    colour = background
                    for inside, c in shapes:
                        if inside(x, y):
                            colour = c
                    if colour is not None:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 1
            if a:
                row.append((r / a, g / a, b / a, a / (n * n)))
            else:
                row.append((0, 0, 0, 0.0))
        pixels.append(row)
    return pixels


def nearest(colour, palette):
    best, best_d = 0, None
    for i, p in enumerate(palette):
        d = (colour[0] - p[0]) ** 2 + (colour[1] - p[1]) ** 2 + (colour[2] - p[2]) ** 2
        if best_d is None or d < best_d:
            best, best_d = i, d
    return best


# ---------------------------------------------------------------------------
# The pictures.

BROWN = (170, 110, 50)
DARK_BROWN = (110, 65, 25)
LIGHT_BROWN = (215, 160, 90)
STEEL = (150, 160, 175)
DARK_STEEL = (70, 80, 95)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
NAVY = (20, 40, 120)
BLUE = (40, 90, 200)
SKY = (120, 170, 240)
RED = (200, 30, 30)
GREEN = (40, 160, 60)
YELLOW = (240, 200, 40)
GREY = (128, 128, 128)
PAPER = (250, 250, 240)


def archive_shapes():
    """A parcel of papers, strapped and zipped: the archive the add-in makes."""
    return [
        # two sheets sticking out of the parcel
        (rect(0.22, 0.08, 0.62, 0.45), PAPER),
        (segment(0.27, 0.16, 0.57, 0.16, 0.03), GREY),
        (segment(0.27, 0.24, 0.57, 0.24, 0.03), GREY),
        (rect(0.40, 0.14, 0.80, 0.45), WHITE),
        (segment(0.45, 0.22, 0.75, 0.22, 0.03), GREY),
        (segment(0.45, 0.30, 0.75, 0.30, 0.03), GREY),
        # the parcel
        (rounded(0.08, 0.38, 0.92, 0.94, 0.06), DARK_BROWN),
        (rounded(0.11, 0.41, 0.89, 0.91, 0.04), BROWN),
        (rect(0.11, 0.41, 0.89, 0.52), LIGHT_BROWN),
        # the zip down its middle
        (rect(0.45, 0.41, 0.55, 0.91), DARK_STEEL),
        (rect(0.47, 0.41, 0.53, 0.91), STEEL),
        (rounded(0.41, 0.60, 0.59, 0.74, 0.03), DARK_STEEL),
        (rect(0.46, 0.63, 0.54, 0.71), YELLOW),
    ]


def sampler_shapes():
    """A stopwatch over three bars: speed and size, what the sampler measures."""
    return [
        # bars
        (rect(0.06, 0.62, 0.24, 0.96), GREEN),
        (rect(0.06, 0.62, 0.09, 0.96), (20, 100, 30)),
        (rect(0.27, 0.44, 0.45, 0.96), BLUE),
        (rect(0.27, 0.44, 0.30, 0.96), NAVY),
        (rect(0.48, 0.74, 0.66, 0.96), RED),
        (rect(0.48, 0.74, 0.51, 0.96), (120, 10, 10)),
        # stopwatch
        (rect(0.60, 0.04, 0.76, 0.12), DARK_STEEL),
        (rect(0.65, 0.10, 0.71, 0.18), DARK_STEEL),
        (disc(0.68, 0.44, 0.30), DARK_STEEL),
        (disc(0.68, 0.44, 0.25), WHITE),
        (segment(0.68, 0.44, 0.68, 0.25, 0.06), BLACK),
        (segment(0.68, 0.44, 0.82, 0.52, 0.05), RED),
        (disc(0.68, 0.44, 0.04), BLACK),
    ]


def toolbox_shapes():
    """A tab page with a drop-down and a button: the options page in small."""
    return [
        (rect(0.0, 0.0, 1.0, 1.0), (192, 192, 192)),
        (rect(0.0, 0.0, 0.5, 0.2), WHITE),
        (rect(0.0, 0.2, 1.0, 1.0), WHITE),
        (rect(0.07, 0.27, 0.94, 0.94), (192, 192, 192)),
        (rect(0.13, 0.37, 0.63, 0.57), WHITE),
        (rect(0.63, 0.37, 0.82, 0.57), GREY),
        (rect(0.13, 0.70, 0.50, 0.87), NAVY),
    ]


# A 5x7 pixel font for the logo's letters.
FONT = {
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
}


def logo_pixels(width, height):
    """A blue plate with the product's name and a small parcel beside it."""
    pixels = render([
        (rect(0, 0, 1, 1), (212, 208, 200)),
        (rounded(0.0, 0.0, 1.0, 1.0, 0.12), NAVY),
        (rounded(0.02, 0.06, 0.98, 0.94, 0.10), BLUE),
        (rect(0.02, 0.50, 0.98, 0.94), (30, 70, 170)),
    ], width, height)
    icon = render(archive_shapes(), 25, 25)
    for y in range(25):
        for x in range(25):
            r, g, b, a = icon[y][x]
            if a:
                base = pixels[4 + y][6 + x]
                pixels[4 + y][6 + x] = tuple(base[i] * (1 - a) + (r, g, b)[i] * a for i in range(3)) + (1.0,)
    # Tall letters: each font pixel is 2 wide and 3 high, with a shadow.
    sx, sy, left, top = 2, 3, 40, 5
    for letter in "PRAVEL":
        for gy, line in enumerate(FONT[letter]):
            for gx, bit in enumerate(line):
                if bit != "1":
                    continue
                for dy in range(sy):
                    for dx in range(sx):
                        x, y = left + gx * sx + dx, top + gy * sy + dy
                        if pixels[y + 1][x + 1][:3] != WHITE:
                            pixels[y + 1][x + 1] = NAVY + (1.0,)
                        pixels[y][x] = WHITE + (1.0,)
        left += 6 * sx + 1
    return pixels


# ---------------------------------------------------------------------------
# File formats.


def dib_rows(indices, bpp):
    """Pixel indices packed bottom-up, rows padded to 32 bits."""
    out = bytearray()
    for row in reversed(indices):
        bits = 0
        nbits = 0
        line = bytearray()
        for index in row:
            bits = (bits << bpp) | index
            nbits += bpp
            if nbits == 8:
                line.append(bits)
                bits = nbits = 0
        if nbits:
            line.append(bits << (8 - nbits))
        while len(line) % 4:
            line.append(0)
        out += line
    return bytes(out)


def palette_bytes(palette, count):
    data = bytearray()
    for i in range(count):
        r, g, b = palette[i] if i < len(palette) else (0, 0, 0)
        data += bytes((b, g, r, 0))
    return bytes(data)


def icon_image(shapes, size, bpp):
    palette = VGA16 if bpp == 4 else PALETTE256
    pixels = render(shapes, size, size)
    colours = [[nearest(p, palette) if p[3] >= 0.5 else 0 for p in row] for row in pixels]
    mask = [[0 if p[3] >= 0.5 else 1 for p in row] for row in pixels]
    count = 1 << bpp
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bpp, 0, 0, 0, 0, count, 0)
    return header + palette_bytes(palette, count) + dib_rows(colours, bpp) + dib_rows(mask, 1)


def write_icon(path, images):
    """images: (shapes, size, bpp) for each image of the icon."""
    datas = [(size, bpp, icon_image(shapes, size, bpp)) for shapes, size, bpp in images]
    out = bytearray(struct.pack("<HHH", 0, 1, len(datas)))
    offset = 6 + 16 * len(datas)
    for size, bpp, data in datas:
        colour_count = 16 if bpp == 4 else 0
        out += struct.pack("<BBBBHHII", size % 256, size % 256, colour_count, 0, 1, bpp, len(data), offset)
        offset += len(data)
    for _, _, data in datas:
        out += data
    with open(path, "wb") as f:
        f.write(out)


def write_bitmap(path, pixels, bpp):
    palette = VGA16 if bpp == 4 else PALETTE256
    height, width = len(pixels), len(pixels[0])
    indices = [[nearest(p, palette) for p in row] for row in pixels]
    count = 1 << bpp
    bits = dib_rows(indices, bpp)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, 0, len(bits), 2835, 2835, count, 0)
    offset = 14 + len(info) + 4 * count
    header = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
    with open(path, "wb") as f:
        f.write(header + info + palette_bytes(palette, count) + bits)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: draw_pictures.py OUTPUT_FOLDER")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    archive = archive_shapes()
    write_icon(os.path.join(out, "archive.ico"), [
        (archive, 32, 4), (archive, 32, 8), (archive, 48, 8), (archive, 16, 4), (archive, 16, 8)])
    write_icon(os.path.join(out, "sampler.ico"), [(sampler_shapes(), 32, 8)])
    write_bitmap(os.path.join(out, "logo.bmp"), logo_pixels(117, 33), 8)
    write_bitmap(os.path.join(out, "toolbox.bmp"), render(toolbox_shapes(), 16, 15), 4)


if __name__ == "__main__":
    main()
