#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: it builds, holds what an installed game needs (the game
# in /usr/games, the gzipped man page that man renders, the copyright file and
# the changelog of this version), its dependencies resolve, its desktop entry
# and metainfo validate, and the game runs from the installed path and from
# the desktop entry's Exec line.
set -euo pipefail
build=$(realpath "$1")
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog desktop-file-validate appstreamcli man; do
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
for f in usr/games/drommelby usr/share/applications/org.example.drommelby.desktop \
         usr/share/metainfo/org.example.drommelby.metainfo.xml usr/share/man/man6/drommelby.6.gz \
         usr/share/doc/drommelby/copyright usr/share/doc/drommelby/changelog.gz \
         usr/share/icons/hicolor/32x32/apps/org.example.drommelby.png \
         usr/share/icons/hicolor/256x256/apps/org.example.drommelby.png \
         usr/share/icons/hicolor/scalable/apps/org.example.drommelby.svg; do
  [ -e "$root/$f" ] || { echo "FAIL: the package lacks /$f"; exit 1; }
done
[ ! -e "$root/usr/bin" ] || { echo "FAIL: the package has /usr/bin besides /usr/games"; exit 1; }
desktop-file-validate "$root/usr/share/applications/org.example.drommelby.desktop"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.example.drommelby.metainfo.xml"
head -1 "$root/usr/share/doc/drommelby/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  { echo "FAIL: the copyright file is not in the machine-readable format"; exit 1; }
version=$(dpkg-deb -f "$deb" Version)
logged=$(zcat "$root/usr/share/doc/drommelby/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$logged" = "$version" ] || { echo "FAIL: the changelog's newest entry is $logged, the package is $version"; exit 1; }
echo "the changelog's newest entry is $version"
# The manual page renders, by its file and as 'man 6 drommelby' on the installed tree.
page=$(man -P cat -l "$root/usr/share/man/man6/drommelby.6.gz" 2>"$work/man.err")
[ ! -s "$work/man.err" ] || { cat "$work/man.err"; echo "FAIL: man complained about the page"; exit 1; }
grep -q 'drommelby - Drommelby II' <<<"$page" || { echo "FAIL: man -l did not render the page"; exit 1; }
MANPATH=$root/usr/share/man man -P cat 6 drommelby | grep -q '^SYNOPSIS' ||
  { echo "FAIL: man 6 drommelby did not find the installed page"; exit 1; }
echo "the manual page renders"
"$root/usr/games/drommelby" --version
out=$(printf 'click title.Command1\nclick info.Command1\nclick Form1.Picture1\nprint line\n' |
      "$root/usr/games/drommelby" --script -)
grep -qx '= line "You are looking at a small house."' <<<"$out" || { echo "FAIL: the installed game did not play"; exit 1; }
echo "the installed game plays"
# The desktop entry's Exec line (field codes dropped), with the package's /usr/games on PATH as it is on
# Debian's default PATH: it names the installed game, and started with --trace it opens the title window.
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/org.example.drommelby.desktop" | sed 's/ *%[a-zA-Z]//g')
read -r -a command <<<"$exec_line"
found=$(PATH="$root/usr/games:$PATH" command -v "${command[0]}" || true)
[ "$found" = "$root/usr/games/drommelby" ] ||
  { echo "FAIL: the desktop entry's Exec=$exec_line finds '${found:-nothing}', not the installed game"; exit 1; }
echo "the desktop entry's Exec=$exec_line is the installed game"
if command -v Xvfb >/dev/null; then
  . "$(dirname "$0")/xserver.sh"
  start_xvfb -nolisten tcp
  trap 'stop_xvfb; rm -rf "$work"' EXIT
  trace=$(PATH="$root/usr/games:$PATH" QT_LOGGING_RULES="*.warning=false" \
          timeout 5 "${command[@]}" --trace 2>&1 || true)
  stop_xvfb
  grep -Eq '^[0-9]+ show title$' <<<"$trace" || { echo "FAIL: the installed game did not open its title window"; exit 1; }
  echo "the desktop entry's Exec line opens the title window"
fi
