#!/bin/sh
# Runs a Windows test program under wine64. The test script points WINEPREFIX at a warm
# prefix inside the build folder and keeps a persistent wineserver up for it.
#
# The program's output goes through a file, not straight to the caller: the first program
# that opens a window starts Wine's desktop process, which inherits that program's standard
# output and lingers for a while after it; on a pipe, the caller would wait for it.
: "${WINEPREFIX:=$HOME/.wine-vellora}"; export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
output=$(mktemp) || exit 1
trap 'rm -f "$output"' EXIT
/usr/lib/wine/wine64 "$@" >"$output" 2>&1 </dev/null
status=$?
cat "$output"
exit $status
