#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the AT-SPI test on an X server with a D-Bus session and the accessibility bus.
set -euo pipefail
game=$(realpath "$1") every=$(realpath "$2") layoutdump=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
for need in Xvfb dbus-run-session gdbus "$launcher"; do
  command -v "$need" >/dev/null || [ -x "$need" ] || { echo "skipped: $need is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: python3-pyatspi is not installed"; exit 77; }
layout=$(mktemp)
"$layoutdump" > "$layout"
export GAME=$game EVERY=$every HERE=$here LAUNCHER=$launcher LAYOUT=$layout
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
. "$here/../xserver.sh"
start_xvfb -screen 0 1024x768x24 -nolisten tcp
trap 'stop_xvfb; rm -f "$layout"' EXIT
dbus-run-session -- bash -c '
  "$LAUNCHER" --launch-immediately & bus=$!
  trap "kill $bus 2>/dev/null; wait 2>/dev/null" EXIT
  gdbus wait --session --timeout 60 org.a11y.Bus  # the accessibility bus is up
  /usr/bin/python3 "$HERE/atspi_test.py" "$GAME" "$EVERY" "$LAYOUT"
'
