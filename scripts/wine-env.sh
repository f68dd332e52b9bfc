# Sourced by the scripts that run Windows programs: points Wine at a prefix inside the
# build folder, keeps a persistent wineserver up for it (a cold start costs a second per
# program) and warms it with stdio off any pipe, so that Wine's services cannot hold a
# caller's pipe open. Call wine_stop when done.
# Usage: source scripts/wine-env.sh <build-dir>

wine_build_dir=$1
export WINEPREFIX="$(cd "$wine_build_dir" && pwd)/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINE64=/usr/lib/wine/wine64

wine_start() {
  mkdir -p "$WINEPREFIX"
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  wineserver -p
  "$WINE64" wineboot -i >/dev/null 2>&1 </dev/null
  # A crashing test ends with a backtrace instead of waiting on a dialog.
  "$WINE64" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 </dev/null
  # Windows close at once without a window manager.
  "$WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 </dev/null
}

wine_stop() {
  wineserver -k >/dev/null 2>&1 || true
}
