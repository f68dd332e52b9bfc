# shellcheck shell=bash
# Sourced by the scripts that drive the real VelloraWizard.exe under Wine (run-e2e.sh,
# check-release.sh): an X display, the driver's steps, screenshots, starting the wizard and
# waiting for its end. The caller sets
#   wine        the Wine runner (cmake/wine-run.sh, cmake/wine32-run.sh), an absolute path
#   driver_exe  driver.exe
#   shots       the screenshot folder
# and calls session_display <folder> once. Whatever the session starts ends with the script.
# shellcheck disable=SC2154 # wine, driver_exe and shots come from the caller

session_xvfb=""
app=""
session_cleanup() {
  if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
  if [ -n "$session_xvfb" ]; then kill "$session_xvfb" 2>/dev/null || true; fi
}
trap session_cleanup EXIT

# The caller's display, or else a virtual screen (Xvfb) for the session; <folder> takes its
# display file. Its pointer rests at the centre and cannot be moved there: on a 1280 x 1024
# screen that is below the wizard (at 192, 110) and its boxes, so no tool tip covers the
# screenshots.
session_display() {
  [ -z "${DISPLAY:-}" ] || return 0
  local display_file=$1/display
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  session_xvfb=$!
  for _ in $(seq 200); do [ -s "$display_file" ] && break; sleep 0.05; done
  DISPLAY=":$(cat "$display_file")"
  export DISPLAY
}

# The Windows spelling of a path on the Z: drive.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

step=0
drive() {
  step=$((step + 1))
  echo "[$step] $*"
  timeout 90 "$wine" "$driver_exe" "$@" </dev/null
}

# A picture of the wizard's window (or of the whole screen, with dialogs on it).
shot() {
  local name=$1 scope=${2:-window}
  sleep 0.4
  local window=""
  if [ "$scope" = window ]; then
    window=$(timeout 10 xdotool search --onlyvisible --name 'Wizard - Version 1\.3$' 2>/dev/null | head -n 1 || true)
  fi
  timeout 30 import -window "${window:-root}" "$shots/$name.png"
  echo "    screenshot $shots/$name.png"
}

# start_wizard <VelloraWizard.exe> [<current folder>]   (default: the program's folder)
start_wizard() {
  local exe=$1 folder=${2:-$(dirname "$1")}
  (cd "$folder" && exec timeout 300 "$wine" "$exe" </dev/null) &
  app=$!
}

wait_wizard_end() {
  local status=0
  wait "$app" || status=$?
  app=""
  if [ "$status" -ne 0 ]; then
    echo "the wizard ended with status $status" >&2
    exit 1
  fi
}

expect_file_line() {
  local file=$1 expected=$2
  local first
  first=$(head -n 1 "$file" | tr -d '\r')
  if [ "$first" != "$expected" ]; then
    echo "$file starts with \"$first\", expected \"$expected\"" >&2
    exit 1
  fi
}
