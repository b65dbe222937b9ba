# Shared Wine settings of the runner (sourced). One prefix per user, made once; one session state folder.
export WINEPREFIX="${FROSTVALE_WINEPREFIX:-$HOME/.local/share/frostvale/wine}"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
FROSTVALE_WINE_STATE="${FROSTVALE_WINE_STATE:-$HOME/.local/share/frostvale/session}"
FROSTVALE_WINE_LOG="$FROSTVALE_WINE_STATE/session.log"
WINESERVER=/usr/lib/wine/wineserver64
mkdir -p "$FROSTVALE_WINE_STATE"
