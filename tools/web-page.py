#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the browser edition's page: web/index.html with what the title window
# needs to show put in place — the style, the start script, the page's windows
# and the recording of the title window — so that the title paints after one
# request (and its picture), while the program loads beside it.
# Usage: web-page.py TEMPLATE OUT FILE...   (each FILE replaces the tag that names it)
import os
import re
import sys


def main():
    template, out, *files = sys.argv[1:]
    page = open(template, encoding="utf-8").read()
    for path in files:
        name = os.path.basename(path)
        text = open(path, encoding="utf-8").read()
        if name.endswith(".css"):
            tag = re.compile(r'<link rel="stylesheet" href="%s">' % re.escape(name))
            inline = "<style>\n" + text + "</style>"
        else:
            tag = re.compile(r'<script src="%s"></script>' % re.escape(name))
            if "</script" in text.lower():
                sys.exit("web-page: %s holds </script and cannot be put inline" % path)
            inline = "<script>\n" + text + "</script>"
        page, n = tag.subn(lambda m: inline, page)
        if n != 1:
            sys.exit("web-page: %s names %s %d times, not once" % (template, name, n))
    with open(out, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
