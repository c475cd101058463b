#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds every picture of the game from its SVG source.

Each window is drawn as one SVG (tools/assets/svg/<name>.svg) whose user
units are pixels of the window's client area.  Groups with class="layer" are
the things that can appear, disappear or move; they are hidden unless a
bitmap's recipe shows them.  The recipes stand in the SVG itself, in
<desc id="bitmaps">, one line per bitmap: "NAME: layer layer ...".  Each bitmap is rendered from its SVG with
its layers, cut out at the place its control has in the layout (through all
its containers) and written in its exact size and depth.  The bitmaps of one
SVG share one palette, so that hotspots sit seamlessly on their background.

Usage: build.py LAYOUT_JSON OUT_DIR [--only NAME...] [--preview DIR]
"""

import argparse
import io
import json
import os
import re
import struct
import subprocess
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))


def same_as():
    """Bitmaps that are the very same picture as another, from same_as.txt: name -> the other's name."""
    out = {}
    with open(os.path.join(HERE, "same_as.txt"), encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            name, colon, other = (part.strip() for part in line.partition(":"))
            if not colon or not name or not other or " " in other:
                raise SystemExit(f"same_as.txt:{n}: not \"NAME: OTHER\": {line!r}")
            if name in out:
                raise SystemExit(f"same_as.txt:{n}: {name} named twice")
            out[name] = other
    return out


SAME_AS = same_as()


def recipes():
    """bitmap name -> {"svg": file name, "show": [layers]}, from every SVG's <desc id="bitmaps">."""
    out = {}
    for fn in sorted(os.listdir(os.path.join(HERE, "svg"))):
        if not fn.endswith(".svg"):
            continue
        name = fn[:-4]
        m = re.search(r'<desc id="bitmaps">(.*?)</desc>', read_svg(name), re.S)
        if not m:
            continue
        for line in m.group(1).splitlines():
            line = line.strip()
            if not line:
                continue
            bitmap, _, layers = line.partition(":")
            bitmap = bitmap.strip()
            if bitmap in out:
                raise SystemExit(f"{bitmap} has two recipes ({out[bitmap]['svg']}.svg and {fn})")
            out[bitmap] = {"svg": name, "show": layers.split()}
    for name, same in SAME_AS.items():
        if name in out:
            raise SystemExit(f"{name} is the same bitmap as {same}; it needs no recipe")
        out[name] = {"same_as": same}
    return out


def svg_path(name):
    return os.path.join(HERE, "svg", name + ".svg")


def read_svg(name):
    with open(svg_path(name), encoding="utf-8") as f:
        return f.read()


def view_box(svg):
    m = re.search(r'viewBox="\s*(-?[\d.]+)[\s,]+(-?[\d.]+)[\s,]+([\d.]+)[\s,]+([\d.]+)\s*"', svg)
    if not m:
        raise SystemExit("SVG has no viewBox")
    x, y, w, h = (float(v) for v in m.groups())
    if not all(v == int(v) for v in (x, y, w, h)):
        raise SystemExit("the viewBox must be in whole pixels")
    return int(x), int(y), int(w), int(h)


LAYER = re.compile(r'<g\b([^>]*\bclass="[^"]*\blayer\b[^"]*"[^>]*)>')


def with_layers(svg, shown):
    """The SVG with every layer group hidden but those in `shown`."""
    found = set()

    def repl(m):
        attrs = m.group(1)
        idm = re.search(r'\bid="([^"]+)"', attrs)
        if not idm:
            raise SystemExit("a layer group needs an id")
        found.add(idm.group(1))
        if idm.group(1) in shown:
            return m.group(0)
        return "<g" + attrs + ' display="none">'

    out = LAYER.sub(repl, svg)
    missing = set(shown) - found
    if missing:
        raise SystemExit("no such layer: " + ", ".join(sorted(missing)))
    return out


def render(svg_text, width, height):
    png = subprocess.run(
        ["rsvg-convert", "--format=png", "--width", str(width), "--height", str(height)],
        input=svg_text.encode("utf-8"), stdout=subprocess.PIPE, check=True).stdout
    img = Image.open(io.BytesIO(png)).convert("RGBA")
    # Composite on black, so stray transparency is visible at once.
    bg = Image.new("RGBA", img.size, (0, 0, 0, 255))
    return Image.alpha_composite(bg, img).convert("RGB")


def places(layout):
    """asset name -> (form, x, y, width, height, bpp)"""
    out = {}
    for form in layout["forms"]:
        if form["bitmap"]:
            b = form["bitmap"]
            out[b["name"]] = (form["name"], 0, 0, b["width"], b["height"], b["bpp"])
        for c in form["controls"]:
            b = c["bitmap"]
            if b:
                out[b["name"]] = (form["name"], c["x"], c["y"], b["width"], b["height"], b["bpp"])
    return out


def write_bmp(path, img, bpp):
    """A Windows BMP: BITMAPINFOHEADER, bottom-up; 8 bits with 256 palette entries, or 24 bits."""
    w, h = img.size
    if bpp == 8:
        assert img.mode == "P"
        pal = img.getpalette()[: 256 * 3]
        pal += [0] * (256 * 3 - len(pal))
        stride = (w + 3) & ~3
        palette = b"".join(struct.pack("<BBBB", pal[i * 3 + 2], pal[i * 3 + 1], pal[i * 3], 0) for i in range(256))
        data = img.tobytes()
        rows = [data[y * w:(y + 1) * w] + b"\0" * (stride - w) for y in range(h)]
    else:
        rgb = img.convert("RGB").tobytes()
        stride = (w * 3 + 3) & ~3
        palette = b""
        rows = []
        for y in range(h):
            row = rgb[y * w * 3:(y + 1) * w * 3]
            bgr = bytearray(len(row))
            bgr[0::3], bgr[1::3], bgr[2::3] = row[2::3], row[1::3], row[0::3]
            rows.append(bytes(bgr) + b"\0" * (stride - w * 3))
    pixels = b"".join(reversed(rows))
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, 0, len(pixels), 3780, 3780,
                       256 if bpp == 8 else 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + palette + pixels)


def exact_palette(images):
    """A palette holding every colour of the images, or None if they have more than 256."""
    colours = set()
    for img in images:
        found = img.getcolors(257)
        if found is None:
            return None
        colours.update(c for _, c in found)
        if len(colours) > 256:
            return None
    flat = sorted(colours)
    return make_palette([v for c in flat for v in c])


def reduced_palette(images):
    """A median-cut palette of 256 colours for all the images together."""
    sheet = Image.new("RGB", (max(i.width for i in images), sum(i.height for i in images)))
    y = 0
    for img in images:
        sheet.paste(img, (0, y))
        y += img.height
    q = sheet.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    return make_palette(q.getpalette()[:768])


def make_palette(values):
    p = Image.new("P", (1, 1))
    p.putpalette(values + [0] * (768 - len(values)))
    return p


def build(layout_path, out_dir, only=None, preview=None):
    with open(layout_path, encoding="utf-8") as f:
        layout = json.load(f)
    where = places(layout)
    global ASSETS
    ASSETS = recipes()
    unknown = set(ASSETS) - set(where)
    if unknown:
        raise SystemExit("recipes for bitmaps no layout names: " + ", ".join(sorted(unknown)))
    missing = set(where) - set(ASSETS)
    if missing and not only:
        raise SystemExit("no recipe for: " + ", ".join(sorted(missing)))

    # Group the bitmaps by the SVG they are cut from.
    groups = {}
    for name, r in ASSETS.items():
        if only and name not in only and r.get("svg") not in only:
            continue
        if "same_as" in r:
            continue
        groups.setdefault(r["svg"], []).append(name)

    written = {}
    for svg_name, names in sorted(groups.items()):
        svg = read_svg(svg_name)
        vx, vy, vw, vh = view_box(svg)
        crops = {}
        renders = {}
        for name in names:
            form, x, y, w, h, bpp = where[name]
            shown = tuple(sorted(ASSETS[name].get("show", [])))
            if shown not in renders:
                renders[shown] = render(with_layers(svg, shown), vw, vh)
                if preview:
                    os.makedirs(preview, exist_ok=True)
                    renders[shown].save(os.path.join(preview, f"{svg_name}{'+' if shown else ''}{'+'.join(shown)}.png"))
            cx, cy = x - vx, y - vy
            if cx < 0 or cy < 0 or cx + w > vw or cy + h > vh:
                raise SystemExit(f"{name}: {w}x{h} at {x},{y} lies outside the canvas of {svg_name}.svg")
            crops[name] = renders[shown].crop((cx, cy, cx + w, cy + h))
        # The 8-bit bitmaps of one picture share a palette: all their colours if
        # they have few, else one reduction that every bitmap of the picture,
        # 24-bit ones too, goes through, so that they still meet seamlessly.
        eight = [crops[n] for n in names if where[n][5] == 8]
        pal, everything = None, False
        if eight:
            pal = exact_palette(eight)
            if pal is None:
                pal, everything = reduced_palette(list(crops.values())), True
        for name in names:
            img = crops[name]
            bpp = where[name][5]
            if pal is not None and (bpp == 8 or everything):
                img = img.quantize(palette=pal, dither=Image.Dither.NONE)
                if bpp == 24:
                    img = img.convert("RGB")
            path = os.path.join(out_dir, name + ".bmp")
            write_bmp(path, img, bpp)
            written[name] = path
    for name, r in ASSETS.items():
        if "same_as" in r and (not only or name in only or r["same_as"] in written):
            src = os.path.join(out_dir, r["same_as"] + ".bmp")
            with open(src, "rb") as f, open(os.path.join(out_dir, name + ".bmp"), "wb") as g:
                g.write(f.read())
    return written


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("layout")
    ap.add_argument("out")
    ap.add_argument("--only", nargs="*")
    ap.add_argument("--preview")
    a = ap.parse_args()
    build(a.layout, a.out, set(a.only) if a.only else None, a.preview)


if __name__ == "__main__":
    main()
