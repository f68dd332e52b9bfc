#!/bin/sh
# Runs a 32-bit Windows program in the 32-bit Wine environment (scripts/wine32-env.sh): a
# root file system whose Wine runs its 32-bit loader under qemu-i386. The session that
# scripts/test-win32 starts keeps a persistent wineserver up there and mounts the work tree
# inside at its own path, so the program's path, its arguments and the current folder mean
# the same inside as here.
#
# The program's output goes through a file, not straight to the caller: Wine's desktop process,
# started by the first program that opens a window, inherits that program's standard output
# and lingers; on a pipe, the caller would wait for it.
root=${VELLORA_WINE32_ROOT:-}
if [ -z "$root" ] || ! mountpoint -q "$root/proc" 2>/dev/null; then
  echo "wine32-run: no 32-bit Wine session is running (scripts/test-win32 starts one)" >&2
  exit 1
fi
if [ ! -d "$root$PWD" ]; then
  echo "wine32-run: $PWD is not visible in the 32-bit Wine environment" >&2
  exit 1
fi
output=$(mktemp) || exit 1
trap 'rm -f "$output"' EXIT
chroot "$root" /usr/bin/env -i "DISPLAY=${DISPLAY:-}" /usr/local/bin/vellora-run "$PWD" \
  /usr/lib/wine/wine64 "$@" >"$output" 2>&1 </dev/null
status=$?
cat "$output"
exit $status
