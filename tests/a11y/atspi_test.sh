#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the AT-SPI test on an X server with a D-Bus session and the accessibility bus.
set -euo pipefail
game=$(realpath "$1") every=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
for need in xvfb-run dbus-run-session "$launcher"; do
  command -v "$need" >/dev/null || [ -x "$need" ] || { echo "skipped: $need is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: python3-pyatspi is not installed"; exit 77; }
export GAME=$game EVERY=$every HERE=$here LAUNCHER=$launcher
xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- bash -c '
  "$LAUNCHER" --launch-immediately &
  sleep 1
  /usr/bin/python3 "$HERE/atspi_test.py" "$GAME" "$EVERY"
'
