#!/usr/bin/env bash
# Runs a 32-bit Windows program under Wine and returns its exit code.
#   scripts/wine-run.sh PROGRAM.exe [ARGS...]   run one program (CTest's emulator for the win32 preset)
#   scripts/wine-run.sh --start                 just make sure the session is up
#   scripts/wine-run.sh --display               start the session if needed and print its X display (for xdotool)
#   scripts/wine-run.sh --stop                  end the session (wineserver, keep-alive, our Xvfb)
# The session (prefix, persistent wineserver, keep-alive desktop program, Xvfb when there is no DISPLAY) is
# started on first use and shared by every later run; see shared facts on why each piece is there.
# Environment: WINE_RUN_TIMEOUT (seconds, 0 = none) ends a program that hangs.
#   FROSTVALE_WINE_3D=1 lets this program draw in 3D. The prefix keeps Direct3D's no-3D mode for every other
#   program: 3D goes through Mesa's software OpenGL (llvmpipe), emulated too, and is slow to start (measured
#   with the real engine on a busy machine: about 50 s for a 3D program, 10 s for a 2D one; its shaders are
#   compiled on first use and cached by Mesa under ~/.cache, which saves about a quarter on later runs).
# Every emulated Wine process starts through Wine's 32-bit preloader (wine32-preloader, set up by setup.sh):
# without it each start spends about a minute probing the address space.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=wine/env.sh
. "$here/wine/env.sh"

log() { echo "wine-run: $*" >&2; }

# Bump when the registry settings below change, so existing prefixes get them too.
settings_version=2

make_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    log "creating the Wine prefix $WINEPREFIX (once, 20 s to a minute)"
    mkdir -p "$WINEPREFIX"
    if ! /usr/lib/wine/wine64 wineboot -i >>"$FROSTVALE_WINE_LOG" 2>&1; then
      log "wineboot failed; see $FROSTVALE_WINE_LOG (did scripts/setup.sh run?)"
      return 1
    fi
    "$WINESERVER" -w
  fi
}

apply_settings() {
  [ "$(cat "$WINEPREFIX/.frostvale-ready" 2>/dev/null)" = "$settings_version" ] && return 0
  local reg="$FROSTVALE_WINE_STATE/settings.reg"
  cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\DllOverrides]
"mscoree"=""
"mshtml"=""
"winemenubuilder.exe"="d"
"winedbg.exe"="d"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

; DirectDraw objects are made without 3D drawing unless a run asks for it (FROSTVALE_WINE_3D, through
; WINE_D3D_CONFIG, which Wine 8 reads over this value): OpenGL under the emulator is slow to start.
[HKEY_CURRENT_USER\Software\Wine\Direct3D]
"renderer"="no3d"
REG
  # regedit returns once the (already persistent) server holds the values.
  /usr/lib/wine/wine64 regedit /S "$reg" >>"$FROSTVALE_WINE_LOG" 2>&1
  echo "$settings_version" >"$WINEPREFIX/.frostvale-ready"
}

ensure_display() {
  if [ -n "${DISPLAY:-}" ]; then
    return 0
  fi
  local f="$FROSTVALE_WINE_STATE/xvfb"
  if [ -f "$f" ]; then
    local pid disp
    read -r pid disp <"$f"
    if kill -0 "$pid" 2>/dev/null; then
      export DISPLAY=":$disp"
      return 0
    fi
  fi
  # Let Xvfb choose a free display: another program may already own :0 or :99.
  local fifo="$FROSTVALE_WINE_STATE/displayfd"
  rm -f "$fifo"
  mkfifo "$fifo"
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >>"$FROSTVALE_WINE_LOG" 2>&1 &
  local xpid=$!
  local disp=""
  read -r -t 20 disp <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$disp" ]; then
    log "Xvfb did not start; see $FROSTVALE_WINE_LOG"
    return 1
  fi
  echo "$xpid $disp" >"$f"
  export DISPLAY=":$disp"
}

ensure_session() {
  exec 9>"$FROSTVALE_WINE_STATE/lock"
  flock 9
  make_prefix || return 1
  ensure_display || return 1
  # A persistent server keeps its state between our many short runs (it stays 10 minutes after the last).
  # Its output goes to the log: helpers inherit the stderr of whoever starts them. It must be up before
  # anything else runs in the prefix: a server that a one-off tool started ends a few seconds after it, and
  # the next test program would then start a server of its own, whose helpers hold that program's output
  # pipe open until the session ends.
  "$WINESERVER" -p600 >>"$FROSTVALE_WINE_LOG" 2>&1 </dev/null || true
  apply_settings || return 1
  local ka="$FROSTVALE_WINE_STATE/keepalive.exe"
  if [ ! -f "$ka" ] || [ "$here/wine/keepalive.c" -nt "$ka" ]; then
    i686-w64-mingw32-gcc -O1 -mwindows -o "$ka" "$here/wine/keepalive.c" 2>>"$FROSTVALE_WINE_LOG" || ka=""
  fi
  # Only this session's own keep-alive counts: other sessions (other prefixes) may run theirs.
  if [ -n "$ka" ] && ! pgrep -f "$ka" >/dev/null 2>&1; then
    # Bring Wine's own services up now, with their output in the log: they inherit the output of whichever
    # program starts them, and a caller reading a test's output through a pipe would wait for them.
    /usr/lib/wine/wine64 wineboot </dev/null >>"$FROSTVALE_WINE_LOG" 2>&1
    setsid wine "$ka" 1800 </dev/null >>"$FROSTVALE_WINE_LOG" 2>&1 &
  fi
  flock -u 9
  exec 9>&-
}

stop_session() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  local f="$FROSTVALE_WINE_STATE/xvfb"
  if [ -f "$f" ]; then
    local pid disp
    read -r pid disp <"$f"
    kill "$pid" 2>/dev/null || true
    rm -f "$f"
  fi
}

case "${1:-}" in
  "") echo "usage: wine-run.sh PROGRAM [ARGS...] | --start | --stop" >&2; exit 2 ;;
  --stop) stop_session; exit 0 ;;
  --start) ensure_session; exit $? ;;
  --display)
    ensure_session || exit 125
    echo "$DISPLAY"
    exit 0
    ;;
esac

if ! command -v wine >/dev/null 2>&1; then
  log "wine is not installed; run scripts/setup.sh as root"
  exit 125
fi
ensure_session || exit 125

prog="$1"
shift
if [ ! -f "$prog" ]; then
  log "no such program: $prog"
  exit 125
fi
if [ "${FROSTVALE_WINE_3D:-0}" = 1 ]; then
  export WINE_D3D_CONFIG="renderer=gl"
fi
timeout_s="${WINE_RUN_TIMEOUT:-0}"
if [ "$timeout_s" != 0 ]; then
  timeout --kill-after=5 "$timeout_s" wine "$prog" "$@"
else
  wine "$prog" "$@"
fi
rc=$?
case $rc in
  124) log "$prog did not finish within ${timeout_s} s" ;;
  126 | 127) log "Wine could not start $prog (exit $rc); see $FROSTVALE_WINE_LOG" ;;
  29) log "$prog crashed (Wine under QEMU reports a memory-access fault as an illegal instruction)" ;;
esac
exit $rc
