#!/usr/bin/env bash
# The Debian package: it builds, holds what an installed game needs, its
# dependencies resolve, its desktop entry and metainfo validate, and the
# game runs from the installed path.
set -euo pipefail
build=$(realpath "$1")
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
deb=$(ls "$work"/out/drommelby_*.deb)
echo "built $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for need in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 fonts-liberation; do
  grep -q "$need" <<<"$depends" || { echo "FAIL: $need is not among the dependencies"; exit 1; }
done
# Every dependency is a package this system knows.
for pkg in $(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/|.*//' | tr -d ' '); do
  apt-cache show "$pkg" >/dev/null 2>&1 || { echo "FAIL: unknown dependency $pkg"; exit 1; }
done
root=$work/root
dpkg-deb -x "$deb" "$root"
for f in usr/bin/drommelby usr/share/applications/org.example.drommelby.desktop \
         usr/share/metainfo/org.example.drommelby.metainfo.xml usr/share/man/man6/drommelby.6 \
         usr/share/icons/hicolor/32x32/apps/org.example.drommelby.png \
         usr/share/icons/hicolor/256x256/apps/org.example.drommelby.png \
         usr/share/icons/hicolor/scalable/apps/org.example.drommelby.svg; do
  [ -e "$root/$f" ] || { echo "FAIL: the package lacks /$f"; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/org.example.drommelby.desktop"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.example.drommelby.metainfo.xml"
"$root/usr/bin/drommelby" --version
out=$(printf 'click title.Command1\nclick info.Command1\nclick Form1.Picture1\nprint line\n' |
      "$root/usr/bin/drommelby" --script -)
grep -qx '= line "You are looking at a small house."' <<<"$out" || { echo "FAIL: the installed game did not play"; exit 1; }
echo "the installed game plays"
if command -v xvfb-run >/dev/null; then
  trace=$(QT_LOGGING_RULES="*.warning=false" timeout 5 xvfb-run -a "$root/usr/bin/drommelby" --trace 2>&1 || true)
  grep -Eq '^[0-9]+ show title$' <<<"$trace" || { echo "FAIL: the installed game did not open its title window"; exit 1; }
  echo "the installed game opens its title window"
fi
