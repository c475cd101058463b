#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Contact sheets: every bitmap at 1:1 with its name, or every window screenshot.

Usage: sheet.py LAYOUT_JSON ASSET_DIR OUT.png
       sheet.py --scenes SCREENSHOT_DIR OUT.png
"""

import json
import os
import sys

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"
WIDTH = 1400
GAP = 10
LABEL = 16


def font():
    try:
        return ImageFont.truetype(FONT, 11)
    except OSError:
        return ImageFont.load_default()


def pack(items, width=WIDTH, background=(0x00, 0x80, 0x80)):
    """items: (name, image) in order; shelf-packed into rows."""
    f = font()
    rows, row, x, row_h = [], [], GAP, 0
    for name, img in items:
        w, h = max(img.width, int(f.getlength(name)) + 4), img.height + LABEL
        if row and x + w + GAP > width:
            rows.append((row, row_h))
            row, x, row_h = [], GAP, 0
        row.append((name, img, x))
        x += w + GAP
        row_h = max(row_h, h)
    if row:
        rows.append((row, row_h))
    height = GAP + sum(h + GAP for _, h in rows)
    sheet = Image.new("RGB", (width, height), background)
    draw = ImageDraw.Draw(sheet)
    y = GAP
    for row, row_h in rows:
        for name, img, x in row:
            draw.text((x, y), name, fill=(255, 255, 255), font=f)
            sheet.paste(img.convert("RGB"), (x, y + LABEL))
        y += row_h + GAP
    return sheet


def pictures(layout_path, asset_dir, out):
    with open(layout_path, encoding="utf-8") as fh:
        layout = json.load(fh)
    items = []
    for form in layout["forms"]:
        bitmaps = ([form["bitmap"]] if form["bitmap"] else []) + [c["bitmap"] for c in form["controls"] if c["bitmap"]]
        for b in bitmaps:
            path = os.path.join(asset_dir, b["name"] + ".bmp")
            if os.path.exists(path):
                items.append((f"{b['name']} {b['width']}x{b['height']} {b['bpp']}", Image.open(path)))
    for icon in ("drommelby.ico", "info.ico"):
        path = os.path.join(asset_dir, icon)
        if os.path.exists(path):
            ico = Image.open(path)
            for size in sorted(ico.info.get("sizes", [ico.size])):
                items.append((icon, ico.resize((size[0] * 2, size[1] * 2), Image.NEAREST)))
    pack(items).save(out)


def scenes(shot_dir, out):
    names = sorted(n for n in os.listdir(shot_dir)
                   if n.endswith(".png") and not n.startswith(("desktop", "hidpi")))
    items = [(n[:-4], Image.open(os.path.join(shot_dir, n))) for n in names]
    pack(items, width=1600).save(out)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--scenes":
        scenes(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 4:
        pictures(sys.argv[1], sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)
