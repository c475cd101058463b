#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the browser edition's service worker: web/sw.js with the build's list of
# the site's files and the SHA-256 of each, and the build's version (a digest of
# that list), so that each build stores and serves exactly its own files.
# Usage: web-offline.py SITE_DIR TEMPLATE OUT
import hashlib
import json
import os
import sys


def main():
    site, template, out = sys.argv[1:4]
    files = {}
    for root, dirs, names in os.walk(site):
        dirs.sort()
        for name in sorted(names):
            path = os.path.join(root, name)
            rel = os.path.relpath(path, site).replace(os.sep, "/")
            if name.startswith(".") or os.path.abspath(path) == os.path.abspath(out):
                continue
            with open(path, "rb") as f:
                files[rel] = hashlib.sha256(f.read()).hexdigest()
    listing = json.dumps(files, sort_keys=True, indent=0)
    version = hashlib.sha256(listing.encode()).hexdigest()[:16]
    text = open(template, encoding="utf-8").read()
    if text.count("@VERSION@") != 1 or text.count("@FILES@") != 1:
        sys.exit("web-offline: %s needs @VERSION@ and @FILES@ once each" % template)
    text = text.replace("@VERSION@", version).replace("@FILES@", listing)
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
