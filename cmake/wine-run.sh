#!/bin/sh
# Runs a Windows test program under wine64. The test script points WINEPREFIX at a warm
# prefix inside the build folder and keeps a persistent wineserver up for it.
: "${WINEPREFIX:=$HOME/.wine-vellora}"; export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
exec /usr/lib/wine/wine64 "$@"
