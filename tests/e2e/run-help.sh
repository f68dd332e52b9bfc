#!/usr/bin/env bash
# The wizard's Help button under Wine, with the real VelloraWizard.exe driven by driver.exe:
#   - with the author's guide in the Help folder beside the program (and no Draftory.hlp), Help
#     opens the guide in the default web browser: the stand-in browser named in Wine's browser
#     setting records its address and gets the guide's bytes;
#   - with no Help folder, Help says what is missing in a message box.
# Leaves a screenshot of the message in the screenshot folder.
#
#   run-help.sh <VelloraWizard.exe> <brandname.dll> <driver.exe> <work folder> <screenshot folder>
#               <wine runner>
set -euo pipefail
# shellcheck source=tests/e2e/wine-test-lib.sh
source "$(dirname "$0")/wine-test-lib.sh"
# shellcheck source=tests/e2e/wizard-session.sh
source "$(dirname "$0")/wizard-session.sh"
# shellcheck source=tests/e2e/stand-in-browser.sh
source "$(dirname "$0")/stand-in-browser.sh"
wizard_exe=$1
brand_dll=$2
driver_exe=$3
work=$(fresh_folder "$4")
shots=$(fresh_folder "$5")
wine=$(absolute_path "$6")

run=$work/run
install_wizard "$wizard_exe" "$brand_dll" "$run"

start_display "$work"
opened=$work/browser
stand_in_browser "$opened"

caption='Vellora Wizard - Version 1.3'

echo "=== Help opens the guide in the default browser"
mkdir -p "$run/Help"
cp "$source_dir/release/Help/Guide.html" "$run/Help/Guide.html"
start_wizard "$run/VelloraWizard.exe"
drive wait-shown "$caption"
drive press HelpButton
url=$(browser_url "$opened" 1)
[ "$url" = "file://$run/Help/Guide.html" ] || fail "the browser got \"$url\", not the guide"
cmp -s "$opened/page-1" "$source_dir/release/Help/Guide.html" || fail "the browser was not given the guide's bytes"
drive close
wait_wizard_end

echo "=== without its files, Help says what is missing"
rm -rf "$run/Help"
start_wizard "$run/VelloraWizard.exe"
drive wait-shown "$caption"
drive press HelpButton
help_folder="$(windows_path "$run")\\Help\\"
drive expect-box "No help was found: the folder \"$help_folder\" holds neither the author's guide \"Guide.html\" nor the help file \"Draftory.hlp\"."$'\r\n\r\n'"Unpack the whole release again, with its Help folder, beside the wizard."
shot 01-help-missing screen
drive answer-box
drive close
wait_wizard_end
[ "$(wc -l <"$opened/urls")" = 1 ] || fail "the browser was started again: $(cat "$opened/urls")"

echo "=== passed; screenshots in $shots"
