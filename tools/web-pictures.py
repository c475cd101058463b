#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The pictures of the browser edition: every assets/*.bmp as a PNG of the same
# pixels (an 8-bit picture keeps its palette), and the icons as PNG.  Checks
# each result against its source, pixel for pixel.  Also writes ORDER_JS, the
# order in which the page fetches them: the windows as the given transcripts load
# them (a player's way through the game), each window's pictures together, then
# any the transcripts never reach.
# Usage: web-pictures.py ASSETS_DIR OUT_DIR ORDER_JS TRANSCRIPT...
import json
import pathlib
import sys

from PIL import Image


def rgb_pixels(im):
    return im.convert("RGB").tobytes()


def fetch_order(names, transcripts):
    forms = []
    for path in transcripts:
        for line in open(path, encoding="utf-8"):
            words = line.split()
            if len(words) == 2 and words[0] == "load" and words[1] not in forms:
                forms.append(words[1])
    rank = {f: i for i, f in enumerate(forms)}
    # A window's pictures are FORM.CONTROL, or FORM alone for its background or icon; the
    # program's icon, on every window's title bar, comes first.
    def key(name):
        form = name.split(".")[0]
        return (-1 if name == "drommelby" else rank.get(form, len(rank)), name)
    return sorted(names, key=key)


def main():
    src, out, order_js = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    transcripts = sys.argv[4:]
    names = []
    out.mkdir(parents=True, exist_ok=True)
    for path in sorted(src.glob("*.bmp")) + sorted(src.glob("*.ico")):
        im = Image.open(path)
        im.load()
        target = out / (path.stem + ".png")
        names.append(path.stem)
        if path.suffix == ".ico":
            im = im.convert("RGBA")
        im.save(target, optimize=True)
        back = Image.open(target)
        back.load()
        if back.size != im.size or rgb_pixels(back) != rgb_pixels(im) or back.mode != im.mode:
            sys.exit(f"web-pictures: {target} does not keep the pixels of {path}")
    order = fetch_order(names, transcripts)
    order_js.write_text("// Written by the build (tools/web-pictures.py): the pictures in the order the page fetches them.\n"
                        "Desk.pictureOrder = " + json.dumps(order) + ";\n")
    (out / ".stamp").write_text("")


if __name__ == "__main__":
    main()
