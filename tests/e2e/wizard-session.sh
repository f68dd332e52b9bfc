# shellcheck shell=bash
# Sourced, after wine-test-lib.sh, by the scripts that drive the real VelloraWizard.exe under
# Wine (run-e2e.sh, run-help.sh, check-release.sh): screenshots, starting the wizard and waiting
# for its end, and the product files it saves. The caller sets, besides what wine-test-lib.sh
# names,
#   shots       the screenshot folder
# A wizard still running when the script ends is killed then.
# shellcheck disable=SC2154 # wine and shots come from the caller

app=""

# install_wizard <VelloraWizard.exe> <brandname.dll> <folder>: the program and its brand library
# in the folder (made when missing), as the release has them.
install_wizard() {
  mkdir -p "$3"
  cp "$1" "$3/VelloraWizard.exe"
  cp "$2" "$3/brandname.dll"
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
  end_with_script "$app"
}

wait_wizard_end() {
  local status=0
  wait_for "$app" || status=$?
  app=""
  [ "$status" -eq 0 ] || fail "the wizard ended with status $status"
}

expect_file_line() {
  local file=$1 expected=$2
  local first
  first=$(head -n 1 "$file" | tr -d '\r')
  [ "$first" = "$expected" ] || fail "$file starts with \"$first\", expected \"$expected\""
}
