#!/bin/sh
# Runs a Windows test program under wine64. The test script points WINEPREFIX at a warm
# prefix inside the build folder and keeps a persistent wineserver up for it.
#
# The program's output and error streams go through files, not straight to the caller (and
# come back apart, as the program wrote them): the first program that opens a window starts
# Wine's desktop process, which inherits that program's standard streams and lingers for a
# while after it; on a pipe, the caller would wait for it.
: "${WINEPREFIX:=$HOME/.wine-vellora}"; export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
# VELLORA_WINE_DIRECT=1: the program writes to the caller's streams as it runs (a server whose
# address the caller reads while it serves; it opens no window).
if [ -n "${VELLORA_WINE_DIRECT:-}" ]; then
  exec /usr/lib/wine/wine64 "$@"
fi
output=$(mktemp) || exit 1
errors=$(mktemp) || exit 1
trap 'rm -f "$output" "$errors"' EXIT
/usr/lib/wine/wine64 "$@" >"$output" 2>"$errors" </dev/null
status=$?
cat "$output"
cat "$errors" >&2
exit $status
