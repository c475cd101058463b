#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/spdx on a small repository with one file of every kind: --check lists
# those without their identifier, --add writes it where each kind keeps it and
# nothing else, a second --add changes nothing, and --check is then content.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
command -v git >/dev/null || { echo "skipped: git is not installed"; exit 77; }
repo=$(mktemp -d)
trap 'rm -rf "$repo"' EXIT
mkdir -p "$repo/tools" "$repo/data" "$repo/src" "$repo/art" "$repo/expected"
cp "$here/tools/spdx" "$repo/tools/spdx"
# Each case: the file's path, its text, and its text after --add.
case_file() {
  mkdir -p "$(dirname "$repo/$1")" "$(dirname "$repo/expected/$1")"
  printf '%s' "$2" >"$repo/$1"
  printf '%s' "$3" >"$repo/expected/$1"
}
G=GPL-3.0-or-later
case_file src/a.cpp $'#include "a.h"\n' $"// SPDX-License-Identifier: $G"$'\n#include "a.h"\n'
case_file src/a.h $'// What a is.\n#pragma once\n' $"// SPDX-License-Identifier: $G"$'\n// What a is.\n#pragma once\n'
case_file src/b.c $'/* What b is,\n * on two lines. */\nint b;\n' \
  $"/* SPDX-License-Identifier: $G"$'\n * What b is,\n * on two lines. */\nint b;\n'
case_file src/c.c $'/*\n * What c is.\n */\n' $'/*\n'" * SPDX-License-Identifier: $G"$'\n * What c is.\n */\n'
case_file src/d.c $'/* What d is. */\n' $"/* SPDX-License-Identifier: $G */"$'\n/* What d is. */\n'
case_file src/run.sh $'#!/bin/sh\n# What run is.\necho\n' $'#!/bin/sh\n'"# SPDX-License-Identifier: $G"$'\n# What run is.\necho\n'
case_file src/tool.py $'#!/usr/bin/python3\n# -*- coding: utf-8 -*-\n"""What tool is."""\n' \
  $'#!/usr/bin/python3\n# -*- coding: utf-8 -*-\n'"# SPDX-License-Identifier: $G"$'\n"""What tool is."""\n'
case_file src/mod.py $'"""What mod is."""\n' $"# SPDX-License-Identifier: $G"$'\n"""What mod is."""\n'
case_file CMakeLists.txt $'project(x)\n' $"# SPDX-License-Identifier: $G"$'\nproject(x)\n'
case_file src/x.cmake $'# What x is.\r\nset(a 1)\r\n' $"# SPDX-License-Identifier: $G"$'\r\n# What x is.\r\nset(a 1)\r\n'
case_file Makefile $'# What make does.\nall:\n' $"# SPDX-License-Identifier: $G"$'\n# What make does.\nall:\n'
case_file tools/list.txt $'# What is listed.\nx\n' $"# SPDX-License-Identifier: $G"$'\n# What is listed.\nx\n'
case_file src/script $'#!/usr/bin/env bash\necho' $'#!/usr/bin/env bash\n'"# SPDX-License-Identifier: $G"$'\necho'
case_file art/a.svg $'<svg xmlns="http://www.w3.org/2000/svg">\n  <!-- What a shows. -->\n</svg>\n' \
  $'<!-- SPDX-License-Identifier: CC-BY-SA-4.0 -->\n<svg xmlns="http://www.w3.org/2000/svg">\n  <!-- What a shows. -->\n</svg>\n'
case_file art/b.svg $'<?xml version="1.0"?><svg/>\n' $'<?xml version="1.0"?>\n<!-- SPDX-License-Identifier: CC-BY-SA-4.0 -->\n<svg/>\n'
case_file data/x.desktop $'[Desktop Entry]\nName=X\n' $'# SPDX-License-Identifier: CC0-1.0\n[Desktop Entry]\nName=X\n'
case_file data/x.metainfo.xml $'<?xml version="1.0" encoding="UTF-8"?>\n<component/>\n' \
  $'<?xml version="1.0" encoding="UTF-8"?>\n<!-- SPDX-License-Identifier: CC0-1.0 -->\n<component/>\n'
# Already right, and not a source file: both left alone.
case_file src/done.cpp $"// SPDX-License-Identifier: $G"$'\nint x;\n' $"// SPDX-License-Identifier: $G"$'\nint x;\n'
case_file notes.md $'# Notes\n' $'# Notes\n'
# A licence that is not this kind's, and an identifier too far down: reported, never doubled.
wrong=$'<!-- SPDX-License-Identifier: GPL-3.0-or-later -->\n<svg/>\n'
case_file art/wrong.svg "$wrong" "$wrong"
late=$'// 1\n// 2\n// 3\n// 4\n// 5\n'"// SPDX-License-Identifier: $G"$'\n'
case_file src/late.h "$late" "$late"
cd "$repo"
git init -q . && git add -- . ':!expected' && git -c user.name=t -c user.email=t@t commit -q -m cases

status=0
tools/spdx --check >check.out || status=$?
[ "$status" -eq 1 ] || { cat check.out; echo "FAIL: --check exited $status on missing identifiers, not 1"; exit 1; }
lacking=$(grep -c ': no SPDX-License-Identifier line' check.out)
[ "$lacking" -eq 17 ] || { cat check.out; echo "FAIL: --check listed $lacking files lacking it, not 17"; exit 1; }
grep -q '^art/wrong.svg: licensed GPL-3.0-or-later, but this kind of file is CC-BY-SA-4.0$' check.out &&
  grep -q '^src/late.h: the SPDX-License-Identifier line is line 6' check.out ||
  { cat check.out; echo "FAIL: --check did not report the wrong licence and the late line"; exit 1; }
if grep -Eq '^(notes.md|src/done.cpp|tools/spdx):' check.out; then
  cat check.out; echo "FAIL: --check listed a file that needs nothing"; exit 1
fi

status=0
tools/spdx --add >add.out || status=$?
[ "$status" -eq 1 ] || { cat add.out; echo "FAIL: --add exited $status with two files it cannot fix, not 1"; exit 1; }
mkdir got && git ls-files | grep -v '^tools/spdx$' | while read -r f; do
  mkdir -p "got/$(dirname "$f")" && cp "$f" "got/$f"
done
diff -r expected got || { echo "FAIL: --add wrote something else than expected (above)"; exit 1; }
git rm -q art/wrong.svg src/late.h
before=$(git diff | sha256sum)
tools/spdx --add >/dev/null
[ "$(git diff | sha256sum)" = "$before" ] || { echo "FAIL: a second --add changed the files"; exit 1; }
tools/spdx --check
tools/spdx --check src/a.cpp data/x.desktop >/dev/null
status=0
tools/spdx --check notes.md 2>/dev/null || status=$?
[ "$status" -eq 2 ] || { echo "FAIL: --check of a file that is no source exited $status, not 2"; exit 1; }
echo "tools/spdx: every kind as expected"
