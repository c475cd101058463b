#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The pictures of the browser edition: every assets/*.bmp as a PNG of the same
# pixels (an 8-bit picture keeps its palette), and the icons as PNG.  Checks
# each result against its source, pixel for pixel.
# Usage: web-pictures.py ASSETS_DIR OUT_DIR
import pathlib
import sys

from PIL import Image


def rgb_pixels(im):
    return im.convert("RGB").tobytes()


def main():
    src, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    for path in sorted(src.glob("*.bmp")) + sorted(src.glob("*.ico")):
        im = Image.open(path)
        im.load()
        target = out / (path.stem + ".png")
        if path.suffix == ".ico":
            im = im.convert("RGBA")
        im.save(target, optimize=True)
        back = Image.open(target)
        back.load()
        if back.size != im.size or rgb_pixels(back) != rgb_pixels(im) or back.mode != im.mode:
            sys.exit(f"web-pictures: {target} does not keep the pixels of {path}")
    (out / ".stamp").write_text("")


if __name__ == "__main__":
    main()
