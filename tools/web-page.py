#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the browser edition's page: web/index.html with what the title window
# needs to show put in place — the style, the start script, the title window
# itself as HTML, and the page's windows with the recording of the title window,
# held as text until the title has painted — so that the title paints after one
# request (and its pictures), with no script before it, while the program loads.
# Usage: web-page.py TEMPLATE OUT FILE...   (each FILE replaces the tag that names it;
# an HTML file, one element, the template's empty element of the same id)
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
        elif name.endswith(".html"):
            element = re.match(r'<(\w+) id="([\w-]+)"', text)
            if not element or "\n" in text.strip():
                sys.exit("web-page: %s is not one element with an id, on one line" % path)
            tag = re.compile(r'<%s id="%s"[^>]*></%s>' % (element[1], re.escape(element[2]), element[1]))
            inline = text.strip()
        else:
            # Held back: run by web/start.js after the first paint, not by the parser.
            tag = re.compile(r'<script src="%s"( data-after-paint)?></script>' % re.escape(name))
            if "</script" in text.lower():
                sys.exit("web-page: %s holds </script and cannot be put inline" % path)
            inline = lambda m: ('<script type="text/plain" data-after-paint>' if m[1] else "<script>") + "\n" + text + \
                "</script>"
        if isinstance(inline, str):
            inline = (lambda s: lambda m: s)(inline)
        page, n = tag.subn(inline, page)
        if n != 1:
            sys.exit("web-page: %s names %s %d times, not once" % (template, name, n))
    with open(out, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
