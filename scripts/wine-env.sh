# shellcheck shell=bash
# Sourced by the scripts that run Windows programs: points Wine at a prefix inside the
# build folder, keeps a persistent wineserver up for it (a cold start costs a second per
# program) and warms it with stdio off any pipe, so that Wine's services cannot hold a
# caller's pipe open. Call wine_stop when done.
# Usage: source scripts/wine-env.sh <build-dir>

wine_build_dir=$1
WINEPREFIX="$(cd "$wine_build_dir" && pwd)/wineprefix"
export WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINE64=/usr/lib/wine/wine64

# Programs that make windows need an X display, and Wine's desktop must meet it when the
# server starts (a desktop started without one costs every later window program ~10 s): without
# a display of the caller's, wine_start brings up a virtual screen for the session (large
# enough that its pointer, resting at the centre, lies below the windows of the tests).
wine_xvfb_pid=""

wine_start() {
  mkdir -p "$WINEPREFIX"
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  if [ -z "${DISPLAY:-}" ]; then
    local display_file
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    wine_xvfb_pid=$!
    local tries=0
    while [ ! -s "$display_file" ] && [ $tries -lt 200 ]; do sleep 0.05; tries=$((tries + 1)); done
    DISPLAY=":$(cat "$display_file")"
    export DISPLAY
    rm -f "$display_file"
  fi
  wineserver -p
  "$WINE64" wineboot -i >/dev/null 2>&1 </dev/null
  # Debian keeps Wine's own fonts (MS Sans Serif, Tahoma, ...) where Wine's font search does
  # not look: the prefix gets copies, as a Windows installation has them, so that windows are
  # drawn with the fonts that they name.
  if [ -d /usr/share/wine/fonts ]; then
    cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  fi
  # A crashing test ends with a backtrace instead of waiting on a dialog.
  "$WINE64" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 </dev/null
  # Windows close at once without a window manager.
  "$WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 </dev/null
}

wine_stop() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "$wine_xvfb_pid" ]; then
    kill "$wine_xvfb_pid" 2>/dev/null || true
    wait "$wine_xvfb_pid" 2>/dev/null || true
    wine_xvfb_pid=""
    unset DISPLAY
  fi
}
