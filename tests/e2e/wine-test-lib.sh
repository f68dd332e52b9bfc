# shellcheck shell=bash
# Sourced first by every script that tests Windows programs under Wine (tests/e2e,
# tests/viewer/win32, tests/cli): their arguments' paths, an X display, the driver's steps,
# programs run with their output kept, signed and damaged copies of a Leafbook, the prefix's
# temporary folder, and the clean-up when the script ends, however it ends. Scripts that use
# them set
#   wine        the Wine runner (cmake/wine-run.sh, cmake/wine32-run.sh), an absolute path
#   driver_exe  driver.exe (for drive)
#   work        the work folder, an absolute path (for run_captured, expect_status)
# shellcheck disable=SC2154 # wine, driver_exe and work come from the caller

# The repository's top folder.
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Wine's settings as the runners default them, for a script started by hand.
: "${WINEPREFIX:=$HOME/.wine-vellora}"
export WINEPREFIX WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# absolute_path <path>: the path from the top folder (its folder must exist), so that it still
# names the same file after a cd.
absolute_path() { printf '%s/%s' "$(cd "$(dirname "$1")" && pwd)" "$(basename "$1")"; }

# fresh_folder <folder>: the folder emptied (made when missing); prints its absolute path.
fresh_folder() {
  rm -rf "$1"
  mkdir -p "$1"
  (cd "$1" && pwd)
}

# The Windows spelling of a path on the Z: drive.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# folder_listing <folder>: every path below the folder, sorted.
folder_listing() { (cd "$1" && find . -mindepth 1 | sort); }

# expect_listing <folder> <listing> <what>: fails with <what> and the difference unless the
# folder's listing is <listing>.
expect_listing() {
  local now
  now=$(folder_listing "$1")
  [ "$now" = "$2" ] || fail "$3: $(diff <(echo "$2") <(echo "$now") || true)"
}

# --- Clean-up: the steps given to on_exit in their order, then the background processes given
# to end_with_script are killed, then the virtual screen.
exit_steps=()
background_pids=()
display_xvfb=""

# on_exit <function>: the function runs when the script ends.
on_exit() { exit_steps+=("$1"); }

# end_with_script <pid>: the background process is killed when the script ends, unless wait_for
# has waited for it.
end_with_script() { background_pids+=("$1"); }

# wait_for <pid>: waits for a process given to end_with_script; returns its exit code.
wait_for() {
  local pid=$1 status=0 kept=() other
  wait "$pid" || status=$?
  for other in "${background_pids[@]}"; do [ "$other" = "$pid" ] || kept+=("$other"); done
  background_pids=("${kept[@]}")
  return "$status"
}

end_script() {
  local step pid
  for step in "${exit_steps[@]}"; do "$step" || true; done
  for pid in "${background_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -n "$display_xvfb" ]; then kill "$display_xvfb" 2>/dev/null || true; fi
  return 0
}
trap end_script EXIT

# start_display <folder>: the caller's display, or else a virtual screen (Xvfb) for the script;
# <folder> takes its display file. Its pointer rests at the centre and cannot be moved there: on
# a 1280 x 1024 screen that is below the wizard (at 192, 110) and its boxes, so no tool tip covers
# the screenshots.
start_display() {
  [ -z "${DISPLAY:-}" ] || return 0
  local display_file=$1/display
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  display_xvfb=$!
  for _ in $(seq 200); do [ -s "$display_file" ] && break; sleep 0.05; done
  DISPLAY=":$(cat "$display_file")"
  export DISPLAY
}

# drive <command> [argument...]: one step of driver.exe, numbered on the error stream (its own
# output stays the caller's to read).
drive_step=0
drive() {
  drive_step=$((drive_step + 1))
  echo "[$drive_step] $*" >&2
  timeout 90 "$wine" "$driver_exe" "$@" </dev/null
}

# start_in_background <program> [argument...]: starts a Windows program that makes windows, its
# output dropped; it ends with the script at the latest. Its pid is $! after the call.
start_in_background() {
  (exec timeout 120 "$wine" "$@" </dev/null >/dev/null 2>&1) &
  end_with_script $!
}

# run_captured <program> [argument...]: runs a Windows program in the work folder, its standard
# output and error (with CR LF made LF) in $work/out and $work/err; returns its exit code.
run_captured() {
  local status=0
  (cd "$work" && timeout 120 "$wine" "$@" </dev/null >"$work/out.txt" 2>"$work/err.txt") || status=$?
  tr -d '\r' <"$work/out.txt" >"$work/out" && tr -d '\r' <"$work/err.txt" >"$work/err"
  return "$status"
}

# expect_status <code> <what> <program> [argument...]: run_captured, failing with <what> unless
# the program's exit code is <code>.
expect_status() {
  local expected=$1 what=$2 status=0
  shift 2
  run_captured "$@" || status=$?
  [ "$status" = "$expected" ] || fail "$what: exit code $status, not $expected (out: $(cat "$work/out"); err: $(cat "$work/err"))"
}

# sign_copy_or_skip <Leafbook> <signed copy> <folder>: signs a copy as its author would
# (tests/support/sign-leafbook.sh, its key and logs in <folder>). Returns 1, saying the step is
# skipped, when osslsigncode or openssl is not installed; fails when the signing fails.
sign_copy_or_skip() {
  local status=0
  "$source_dir/tests/support/sign-leafbook.sh" "$1" "$2" "$3" || status=$?
  if [ "$status" = 3 ]; then
    echo "  skipped: osslsigncode or openssl is not installed"
    return 1
  fi
  [ "$status" = 0 ] || fail "the Leafbook was not signed: $(cat "$3/"*.log)"
}

# damaged_copy <Leafbook> <copy>: a copy whose last byte is zero, so it does not end with the
# Leafbook magic.
damaged_copy() {
  head -c -1 "$1" >"$2"
  printf '\x00' >>"$2"
}

# The Wine prefix's temporary folder as a path here (the 32-bit runner's prefix lives in its root
# file system: below that root); fails when Wine names none.
prefix_temp_folder() {
  local windows unix prefix_root=""
  windows=$(timeout 30 "$wine" cmd /c echo %TEMP% </dev/null | tr -d '\r')
  [ "$(basename "$wine")" != wine32-run.sh ] || prefix_root=$VELLORA_WINE32_ROOT
  unix=$(timeout 30 "$wine" winepath -u "$windows" 2>/dev/null </dev/null | tr -d '\r' || true)
  [ -n "$unix" ] || fail "no temporary folder"
  mkdir -p "$prefix_root$unix"
  printf '%s' "$prefix_root$unix"
}
