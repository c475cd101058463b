# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the Windows tests: a private Wine prefix (hard links to a prepared one, with private
# copies of the files Wine writes), a private runtime folder and home, and on request a private
# X server (-displayfd) with openbox.  Everything is ended on exit.
#   wine_env TEMPLATE   # sets WORK, WINEPREFIX, HOME, XDG_RUNTIME_DIR
#   wine_display        # sets DISPLAY
for tool in wine wineserver; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
WORK=$(mktemp -d)
_pids=()
_cleanup() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1 || true
  for p in "${_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap _cleanup EXIT
wine_env() {
  local template=$1
  [ -f "$template/system.reg" ] || { echo "FAIL: no prepared Wine prefix in $template"; exit 1; }
  export WINEPREFIX=$WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" HOME=$WORK/home
  export XDG_RUNTIME_DIR=$WORK/run
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  cp -al "$template" "$WINEPREFIX"
  # What Wine writes is the test's own; the rest (the system's DLLs) is shared read-only.
  local f
  for f in "$WINEPREFIX"/*.reg "$WINEPREFIX"/.update-timestamp; do
    [ -e "$f" ] && cp --remove-destination "$template/${f##*/}" "$f"
  done
  rm -f "$WINEPREFIX/wineserver"
}
wine_display() {
  for tool in Xvfb openbox xdotool; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
  Xvfb -displayfd 1 -screen 0 "${WINE_SCREEN:-1024x768}x24" -nolisten tcp >"$WORK/display" 2>/dev/null &
  _pids+=($!)
  local i
  for i in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
  export DISPLAY=:$(head -n1 "$WORK/display")
  openbox --sm-disable >/dev/null 2>&1 &
  _pids+=($!)
  for i in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
}
