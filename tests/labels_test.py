#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every test of the build has a label of the known kinds, so that `ctest -L KIND` and `make check`
leave none out.  Usage: labels_test.py CTEST BUILD_DIR"""

import json
import subprocess
import sys

KINDS = {"unit", "transcript", "gui", "a11y", "orca", "wm", "web", "windows", "package"}

ctest, build = sys.argv[1:3]
tests = json.loads(subprocess.run([ctest, "--show-only=json-v1"], cwd=build, capture_output=True, text=True,
                                  check=True).stdout)["tests"]
bad = []
for t in tests:
    labels = next((p["value"] for p in t.get("properties", []) if p["name"] == "LABELS"), [])
    if not labels or not set(labels) <= KINDS:
        bad.append(f"{t['name']}: {labels or 'no label'}")
if bad:
    sys.exit("tests without a known label (" + ", ".join(sorted(KINDS)) + "; LABELS where the test is added):\n  "
             + "\n  ".join(bad))
print(f"all {len(tests)} tests labelled")
