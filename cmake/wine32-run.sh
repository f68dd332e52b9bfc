#!/bin/sh
# Runs a 32-bit Windows program in the 32-bit Wine environment (scripts/wine32-env.sh): a
# root file system whose Wine runs its 32-bit loader under qemu-i386. The session that
# scripts/test-win32 starts keeps a persistent wineserver up there and mounts the work tree
# inside at its own path, so the program's path, its arguments and the current folder mean
# the same inside as here.
#
# The program's output and error streams go through files, not straight to the caller (and come
# back apart, as the program wrote them): Wine's desktop process, started by the first program
# that opens a window, inherits that program's standard streams and lingers; on a pipe, the
# caller would wait for it. The caller's DLL overrides and the viewer's request log setting
# reach the program; nothing else of the caller's environment does.
root=${VELLORA_WINE32_ROOT:-}
if [ -z "$root" ] || ! mountpoint -q "$root/proc" 2>/dev/null; then
  echo "wine32-run: no 32-bit Wine session is running (scripts/test-win32 starts one)" >&2
  exit 1
fi
if [ ! -d "$root$PWD" ]; then
  echo "wine32-run: $PWD is not visible in the 32-bit Wine environment" >&2
  exit 1
fi
set -- "DISPLAY=${DISPLAY:-}" /usr/local/bin/vellora-run "$PWD" /usr/lib/wine/wine64 "$@"
[ -z "${VELLORA_VIEWER_LOG:-}" ] || set -- "VELLORA_VIEWER_LOG=$VELLORA_VIEWER_LOG" "$@"
[ -z "${WINEDLLOVERRIDES:-}" ] || set -- "WINEDLLOVERRIDES=$WINEDLLOVERRIDES" "$@"
# VELLORA_WINE_DIRECT=1: the program writes to the caller's streams as it runs (a server whose
# address the caller reads while it serves; it opens no window).
if [ -n "${VELLORA_WINE_DIRECT:-}" ]; then
  exec chroot "$root" /usr/bin/env -i "$@"
fi
output=$(mktemp) || exit 1
errors=$(mktemp) || exit 1
trap 'rm -f "$output" "$errors"' EXIT
chroot "$root" /usr/bin/env -i "$@" >"$output" 2>"$errors" </dev/null
status=$?
cat "$output"
cat "$errors" >&2
exit $status
