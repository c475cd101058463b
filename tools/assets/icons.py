#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds the program's two icons from their SVG sources.

    svg/icon-drommelby.svg -> OUT/drommelby.ico   32x32, 16 colours and 2 colours
    svg/icon-info.svg      -> OUT/info.ico        32x32, 16 colours

The .ico files are written byte by byte here: an ICONDIR, one ICONDIRENTRY per
image, then per image a BITMAPINFOHEADER (height doubled, for the XOR bitmap and
the AND mask), its colour table, the XOR bitmap and the 1-bit AND mask, rows
bottom-up.  Colours go to the nearest of the sixteen standard colours, without
dithering; the 2-colour image is cut by a luminance threshold.  Pixels that the
SVG leaves transparent (alpha below one half) are transparent in the mask.

With --png DIR SIZE... the desktop icon is also rendered straight from its SVG,
in full colour with a transparent background, as DIR/drommelby-SIZE.png, for
the desktop's icon theme.

Usage: icons.py OUT_DIR [--png DIR SIZE...]
"""

import argparse
import io
import os
import struct
import subprocess

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 32

# The sixteen standard colours, in the order of the 4-bit colour table.
VGA16 = [
    (0x00, 0x00, 0x00),  # black
    (0x80, 0x00, 0x00),  # maroon
    (0x00, 0x80, 0x00),  # green
    (0x80, 0x80, 0x00),  # olive
    (0x00, 0x00, 0x80),  # navy
    (0x80, 0x00, 0x80),  # purple
    (0x00, 0x80, 0x80),  # teal
    (0xC0, 0xC0, 0xC0),  # silver
    (0x80, 0x80, 0x80),  # grey
    (0xFF, 0x00, 0x00),  # red
    (0x00, 0xFF, 0x00),  # lime
    (0xFF, 0xFF, 0x00),  # yellow
    (0x00, 0x00, 0xFF),  # blue
    (0xFF, 0x00, 0xFF),  # fuchsia
    (0x00, 0xFF, 0xFF),  # aqua
    (0xFF, 0xFF, 0xFF),  # white
]
MONO = [(0x00, 0x00, 0x00), (0xFF, 0xFF, 0xFF)]

ALPHA_CUT = 128       # alpha at or above this is opaque
LUMA_CUT = 128        # luminance at or above this is white in the 2-colour image


def svg_path(name):
    return os.path.join(HERE, "svg", name + ".svg")


def render(name, size):
    """The SVG rendered at size x size as an RGBA image."""
    png = subprocess.run(
        ["rsvg-convert", "--format=png", "--width", str(size), "--height", str(size), svg_path(name)],
        stdout=subprocess.PIPE, check=True).stdout
    return Image.open(io.BytesIO(png)).convert("RGBA")


def nearest(rgb, palette):
    r, g, b = rgb
    best, best_d = 0, None
    for i, (pr, pg, pb) in enumerate(palette):
        d = (r - pr) ** 2 + (g - pg) ** 2 + (b - pb) ** 2
        if best_d is None or d < best_d:
            best, best_d = i, d
    return best


def to_indices(img, bpp):
    """(indices, transparent) for every pixel, rows top-down."""
    indices, clear = [], []
    for r, g, b, a in img.getdata():
        if a < ALPHA_CUT:
            indices.append(0)
            clear.append(True)
            continue
        clear.append(False)
        if bpp == 4:
            indices.append(nearest((r, g, b), VGA16))
        else:
            luma = 0.299 * r + 0.587 * g + 0.114 * b
            indices.append(1 if luma >= LUMA_CUT else 0)
    return indices, clear


def pack_rows(values, width, height, bits):
    """Bottom-up rows of `bits`-bit values, most significant first, padded to 4 bytes."""
    stride = ((width * bits + 31) // 32) * 4
    rows = []
    for y in range(height):
        acc, nbits, row = 0, 0, bytearray()
        for x in range(width):
            acc = (acc << bits) | values[y * width + x]
            nbits += bits
            if nbits == 8:
                row.append(acc)
                acc, nbits = 0, 0
        if nbits:
            row.append(acc << (8 - nbits))
        row += b"\0" * (stride - len(row))
        rows.append(bytes(row))
    return b"".join(reversed(rows))


def icon_image(img, bpp):
    """The BITMAPINFOHEADER, colour table, XOR bitmap and AND mask of one image."""
    w, h = img.size
    palette = VGA16 if bpp == 4 else MONO
    indices, clear = to_indices(img, bpp)
    xor = pack_rows(indices, w, h, bpp)
    mask = pack_rows([1 if c else 0 for c in clear], w, h, 1)
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, bpp, 0, len(xor) + len(mask), 0, 0, 0, 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    return header + table + xor + mask


def write_ico(path, images):
    """images: list of (RGBA image, bpp)."""
    blobs = [(img.size, bpp, icon_image(img, bpp)) for img, bpp in images]
    out = struct.pack("<HHH", 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    for (w, h), bpp, blob in blobs:
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 1 << bpp, 0, 1, bpp, len(blob), offset)
        offset += len(blob)
    out += b"".join(blob for _, _, blob in blobs)
    with open(path, "wb") as f:
        f.write(out)


def main():
    ap = argparse.ArgumentParser(usage="icons.py OUT_DIR [--png DIR SIZE...]",
                                 description="Builds drommelby.ico and info.ico from their SVGs.")
    ap.add_argument("out", help="directory for drommelby.ico and info.ico")
    ap.add_argument("--png", nargs="+", metavar="ARG",
                    help="also write DIR/drommelby-SIZE.png for each SIZE")
    a = ap.parse_args()

    os.makedirs(a.out, exist_ok=True)
    desk = render("icon-drommelby", SIZE)
    write_ico(os.path.join(a.out, "drommelby.ico"), [(desk, 4), (desk, 1)])
    info = render("icon-info", SIZE)
    write_ico(os.path.join(a.out, "info.ico"), [(info, 4)])

    if a.png:
        if len(a.png) < 2:
            ap.error("--png needs a directory and at least one size")
        png_dir, sizes = a.png[0], a.png[1:]
        try:
            sizes = [int(s) for s in sizes]
        except ValueError:
            ap.error("--png sizes must be whole numbers")
        os.makedirs(png_dir, exist_ok=True)
        for size in sizes:
            # Saved again through Pillow, so the file holds the pixels only.
            render("icon-drommelby", size).save(os.path.join(png_dir, f"drommelby-{size}.png"), optimize=False)


if __name__ == "__main__":
    main()
