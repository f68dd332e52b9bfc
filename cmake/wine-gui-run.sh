#!/bin/sh
# Runs a Windows program that makes windows through the Wine runner given first (wine-run.sh,
# wine32-run.sh). Wine needs an X display for that: the caller's, or else a private virtual
# screen (Xvfb) that lives as long as the program.
#   wine-gui-run.sh <runner> <program> [argument...]
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi

workdir=$(mktemp -d)
# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$workdir/display" >/dev/null 2>&1 &
xvfb=$!
tries=0
while [ ! -s "$workdir/display" ] && [ $tries -lt 200 ]; do
  sleep 0.05
  tries=$((tries + 1))
done
if [ ! -s "$workdir/display" ]; then
  echo "wine-gui-run: Xvfb did not start" >&2
  kill $xvfb 2>/dev/null
  rm -rf "$workdir"
  exit 1
fi
DISPLAY=:$(cat "$workdir/display")
export DISPLAY
"$@"
status=$?
kill $xvfb 2>/dev/null
wait $xvfb 2>/dev/null
rm -rf "$workdir"
exit $status
