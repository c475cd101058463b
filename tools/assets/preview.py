#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Composes a window from the built bitmaps the way the game lays it out, for
looking at the pictures in place.

Usage: preview.py LAYOUT_JSON ASSET_DIR FORM OUT.png [--show CONTROL...] [--hide CONTROL...]
       [--left CONTROL=TWIPS...] [--scale N]
"""

import argparse
import json
import os

from PIL import Image, ImageDraw


def px(twips):
    return twips // 15 if twips >= 0 else -((-twips + 14) // 15)


def compose(layout, asset_dir, form_name, show=(), hide=(), lefts=None):
    form = next(f for f in layout["forms"] if f["name"] == form_name)
    img = Image.new("RGB", (form["width"], form["height"]), (192, 192, 192))
    if form["bitmap"]:
        path = os.path.join(asset_dir, form["bitmap"]["name"] + ".bmp")
        if os.path.exists(path):
            img.paste(Image.open(path).convert("RGB"), (0, 0))
    controls = {c["name"]: c for c in form["controls"]}
    lefts = lefts or {}

    def rect(c):
        x, y = c["x"], c["y"]
        if c["name"] in lefts:
            # Left is relative to the container; the layout gives absolute design positions.
            parent = controls.get(c["parent"]) if c["parent"] else None
            px0 = rect(parent)[0] if parent else 0
            x = px0 + px(lefts[c["name"]])
        return x, y, c["w"], c["h"]

    def clip(c):
        x, y, w, h = rect(c)
        box = (x, y, x + w, y + h)
        p = controls.get(c["parent"]) if c["parent"] else None
        outer = clip(p) if p else (0, 0, form["width"], form["height"])
        return (max(box[0], outer[0]), max(box[1], outer[1]), min(box[2], outer[2]), min(box[3], outer[3]))

    def visible(c):
        v = (c["visible"] or c["name"] in show) and c["name"] not in hide
        return v and (visible(controls[c["parent"]]) if c["parent"] else True)

    draw = ImageDraw.Draw(img)
    # Children over containers, earlier rows over later ones: paint in reverse, containers first.
    def paint(parent):
        kids = [c for c in form["controls"] if c["parent"] == parent]
        for c in reversed(kids):
            if not visible(c) or c["kind"] in ("timer", "menu", "menu item"):
                continue
            l, t, r, b = clip(c)
            if r <= l or b <= t:
                continue
            x, y, w, h = rect(c)
            if c["kind"] == "picture box":
                back = tuple(int(c["back"][i:i + 2], 16) for i in (1, 3, 5))
                draw.rectangle((l, t, r - 1, b - 1), fill=back)
                if c["bitmap"]:
                    path = os.path.join(asset_dir, c["bitmap"]["name"] + ".bmp")
                    if os.path.exists(path):
                        bmp = Image.open(path).convert("RGB")
                        # Only the bitmap's own pixels; the rest of the box keeps its fill.
                        r2, b2 = min(r, x + bmp.width), min(b, y + bmp.height)
                        if r2 > l and b2 > t:
                            img.paste(bmp.crop((l - x, t - y, r2 - x, b2 - y)), (l, t))
                paint(c["name"])
            else:
                draw.rectangle((l, t, r - 1, b - 1), fill=(192, 192, 192), outline=(0, 0, 0))
                draw.text((l + 3, t + 2), c["caption"].replace("&", ""), fill=(0, 0, 0))
    paint(None)
    return img


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("layout")
    ap.add_argument("assets")
    ap.add_argument("form")
    ap.add_argument("out")
    ap.add_argument("--show", nargs="*", default=[])
    ap.add_argument("--hide", nargs="*", default=[])
    ap.add_argument("--left", nargs="*", default=[])
    ap.add_argument("--scale", type=int, default=1)
    a = ap.parse_args()
    with open(a.layout, encoding="utf-8") as f:
        layout = json.load(f)
    lefts = {k: int(v) for k, v in (x.split("=") for x in a.left)}
    img = compose(layout, a.assets, a.form, a.show, a.hide, lefts)
    if a.scale > 1:
        img = img.resize((img.width * a.scale, img.height * a.scale), Image.NEAREST)
    img.save(a.out)


if __name__ == "__main__":
    main()
