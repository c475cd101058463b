#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game's pictures as resources of the Windows program: each BMP compressed with zlib into
OUT/pictures/NAME.z and named NAME in OUT/pictures.rc, which the program's resource script includes.

  win-pictures.py OUT FILE.bmp...
"""
import os
import sys
import zlib


def main():
    out, files = sys.argv[1], sorted(sys.argv[2:])
    os.makedirs(os.path.join(out, "pictures"), exist_ok=True)
    lines = ["// The game's pictures, zlib-compressed BMP files (made by tools/win-pictures.py)."]
    for path in files:
        name = os.path.splitext(os.path.basename(path))[0]
        with open(path, "rb") as f:
            data = zlib.compress(f.read(), 9)
        target = os.path.join(out, "pictures", name + ".z")
        with open(target, "wb") as f:
            f.write(data)
        lines.append('%s RCDATA "pictures/%s.z"' % (name.upper(), name))
    with open(os.path.join(out, "pictures.rc"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
