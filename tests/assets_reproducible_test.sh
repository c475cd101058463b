#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The committed pictures are exactly what their SVG sources build.
set -euo pipefail
layoutdump=$1
root=$(cd "$(dirname "$0")/.." && pwd)
command -v rsvg-convert >/dev/null || { echo "skipped: rsvg-convert is not installed"; exit 77; }
/usr/bin/python3 -c 'import PIL' 2>/dev/null || { echo "skipped: python3-pil is not installed"; exit 77; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$layoutdump" > "$out/layout.json"
mkdir "$out/assets"
/usr/bin/python3 "$root/tools/assets/build.py" "$out/layout.json" "$out/assets"
/usr/bin/python3 "$root/tools/assets/icons.py" "$out/assets"
diff -r "$out/assets" "$root/assets"
echo "all $(ls "$root/assets" | wc -l) files rebuild byte for byte"
