#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays a game script by keys with Debian's Orca listening, on an X server of its own, with
# its own D-Bus session, accessibility bus, speech-dispatcher, home and runtime directory.
# Usage: orca_test.sh DROMMELBY LAYOUTDUMP SCRIPT OUTDIR [--windows | --desktop]
set -euo pipefail
game=$(realpath "$1") layoutdump=$(realpath "$2") script=$(realpath "$3") out=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
for need in orca speech-dispatcher Xvfb xdotool dbus-run-session gdbus "$launcher"; do
  command -v "$need" >/dev/null || [ -x "$need" ] || { echo "skipped: $need is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: python3-pyatspi is not installed"; exit 77; }
rm -rf "$out" && mkdir -p "$out/home/.config/speech-dispatcher" "$out/run"
out=$(realpath "$out")
chmod 700 "$out/run"
"$layoutdump" > "$out/layout.json"
# Speech goes nowhere: the dummy voice into ALSA's null device (without audio,
# speech-dispatcher would hang Orca).
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$out/home/.asoundrc"
cat > "$out/home/.config/speech-dispatcher/speechd.conf" <<'CONF'
AudioOutputMethod "alsa"
AddModule "dummy" "sd_dummy" "dummy.conf"
DefaultModule dummy
CONF
export HOME=$out/home XDG_RUNTIME_DIR=$out/run XDG_CONFIG_HOME=$out/home/.config
export XDG_DATA_HOME=$out/home/.local/share XDG_CACHE_HOME=$out/home/.cache
export GAME=$game HERE=$here LAUNCHER=$launcher SCRIPT=$script OUT=$out MODE="$*"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
. "$here/../xserver.sh"
start_xvfb -screen 0 1024x768x24 -nolisten tcp
dbus-run-session -- bash -c '
  "$LAUNCHER" --launch-immediately & bus=$!
  speech-dispatcher --run-single --timeout 0 >"$OUT/speechd.out" 2>&1 & speech=$!
  trap "kill $speech $bus 2>/dev/null; wait 2>/dev/null" EXIT
  gdbus wait --session --timeout 60 org.a11y.Bus  # the accessibility bus is up
  /usr/bin/python3 "$HERE/orca_play.py" "$GAME" "$OUT/layout.json" "$SCRIPT" "$OUT" $MODE
'
