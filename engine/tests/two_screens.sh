#!/usr/bin/env bash
# Runs a Windows test program under Wine on a virtual display of two screens: Xvfb with Xinerama, a primary
# screen of 640x480 and a second one of 800x600 (Xvfb puts both at the origin, so the second one reaches past
# the primary to the right and below). A Wine session is tied to its display, so this one has a prefix and a
# session of its own beside the caller's; Wine is told to read the monitors from Xinerama (Xvfb's RandR
# shows one screen).
#   two_screens.sh PROGRAM.exe [ARGS...]
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
runner="$here/../../scripts/wine-run.sh"
base="${FROSTVALE_WINEPREFIX:-$HOME/.local/share/frostvale/wine}"
export FROSTVALE_WINEPREFIX="$base-two-screens"
export FROSTVALE_WINE_STATE="${FROSTVALE_WINE_STATE:-$HOME/.local/share/frostvale/session}-two-screens"
mkdir -p "$FROSTVALE_WINE_STATE"

fifo="$FROSTVALE_WINE_STATE/displayfd"
rm -f "$fifo"
mkfifo "$fifo"
setsid Xvfb -displayfd 3 -screen 0 640x480x24 -screen 1 800x600x24 +xinerama -nolisten tcp 3>"$fifo" \
  >>"$FROSTVALE_WINE_STATE/xvfb.log" 2>&1 &
xvfb=$!
display=""
read -r -t 20 display <"$fifo" || true
rm -f "$fifo"
if [ -z "$display" ]; then
  echo "two_screens: Xvfb did not start" >&2
  kill "$xvfb" 2>/dev/null
  exit 125
fi
export DISPLAY=":$display"
finish() {
  "$runner" --stop
  kill "$xvfb" 2>/dev/null
}
trap finish EXIT

if [ ! -f "$FROSTVALE_WINEPREFIX/.frostvale-xinerama" ]; then
  "$runner" --start || exit 125
  # shellcheck source=../../scripts/wine/env.sh
  . "$here/../../scripts/wine/env.sh"
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n"UseXRandR"="N"\n' \
    >"$FROSTVALE_WINE_STATE/xinerama.reg"
  /usr/lib/wine/wine64 regedit /S "$FROSTVALE_WINE_STATE/xinerama.reg" >>"$FROSTVALE_WINE_STATE/session.log" 2>&1
  # The display's monitors are read when the session starts: start it again with the new setting.
  "$runner" --stop
  touch "$FROSTVALE_WINEPREFIX/.frostvale-xinerama"
fi
FROSTVALE_EXPECT_MONITORS=2 "$runner" "$@"
