#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as Debian's own checker sees it: lintian finds no error
# and no warning.  Its info and pedantic notes are shown but do not fail.
# No tag is suppressed; one that had to be would go in a lintian overrides
# file installed with the package, with its reason.
set -euo pipefail
build=$(realpath "$1")
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
deb=$(ls "$work"/out/drommelby_*.deb)
echo "$(lintian --version) on $(basename "$deb")"
status=0
lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 0 "$deb" >"$work/lintian.out" 2>&1 ||
  status=$?
grep -v 'running with root privileges is not recommended' "$work/lintian.out" || true
if [ "$status" -ne 0 ] || grep -Eq '^[EW]: ' "$work/lintian.out"; then
  echo "FAIL: lintian reports errors or warnings (exit status $status)"
  exit 1
fi
echo "lintian: no error and no warning"
