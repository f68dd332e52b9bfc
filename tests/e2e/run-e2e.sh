#!/usr/bin/env bash
# End to end: the real VelloraWizard.exe under wine64 on an X display, driven from outside by
# driver.exe as an author would use it, on a fresh data root (the program's own folder: the
# registry names none). Leaves a screenshot of every page in the screenshot folder.
#
#   run-e2e.sh <VelloraWizard.exe> <brandname.dll> <driver.exe> <extractor.sys> <work folder>
#              <screenshot folder> <wine runner> <brand name> <brand info>
#
# The viewer stub is the real one (the x86_64 build): the run follows the started Leafbook.
set -euo pipefail
# shellcheck source=tests/e2e/wine-test-lib.sh
source "$(dirname "$0")/wine-test-lib.sh"
# shellcheck source=tests/e2e/wizard-session.sh
source "$(dirname "$0")/wizard-session.sh"
wizard_exe=$1
brand_dll=$2
driver_exe=$3
stub_exe=$4
work=$(fresh_folder "$5")
shots=$(fresh_folder "$6")
wine=$(absolute_path "$7")
brand_name=$8
brand_info=$9

run=$work/run
install_wizard "$wizard_exe" "$brand_dll" "$run"
mkdir -p "$run/site"
cp "$stub_exe" "$run/extractor.sys"
printf '<html><head><title>Field Guide</title></head><body><h1>Field Guide</h1></body></html>\r\n' >"$run/site/index.htm"
cp "$source_dir/wizard/resources/side-standard.bmp" "$run/site/logo.bmp"

start_display "$work"
runw=$(windows_path "$run")
site=$runw'\site'

caption='Vellora Wizard - Version 1.3'
about='Field Guide, second edition.'
book="$runw\\Field Guide.exe"
temp_unix=$(prefix_temp_folder)
temp_before=$(folder_listing "$temp_unix")

echo "=== first start, on a fresh data root"
start_wizard "$run/VelloraWizard.exe"
drive wait-shown "$caption"
drive expect-page 0
drive expect-enabled BackButton 0
drive expect-text Label7 'Welcome to the Vellora Wizard!'
shot 01-intro

drive next 1
drive press NextButton
drive expect-box 'You must enter values for both "Product name" and "Product version".'
shot 02-project-check screen
drive answer-box
drive expect-page 1
drive type ProductNameComboBox 'Field Guide'
drive type VersionEdit '2.1'
drive type HomepageEdit 'https://www.example.com/guide/'
shot 03-project

drive next 2
drive open-add-dialog "$site\\index.htm"
shot 04-open-dialog screen
drive confirm-add-dialog 1
# The dialog now opens in the folder chosen last; the name already listed is skipped.
drive open-add-dialog '"logo.bmp" "index.htm"'
drive confirm-add-dialog 2
drive expect-rows "$site\\index.htm" "$site\\logo.bmp"
shot 05-files

drive next 3
drive expect-items HomeComboBox "$site\\index.htm"
drive expect-items IntroComboBox "$site\\index.htm"
drive expect-items SplashScreenComboBox "$site\\logo.bmp"
drive pick HomeComboBox 0
drive pick SplashScreenComboBox 0
drive type AboutMemo "$about"
shot 06-navigation

drive next 4
drive expect-text OutputEdit "$book"
drive expect-text NextButton '&Create'
shot 07-finish
drive create
drive expect-page 4
shot 08-built

# The Leafbook was started (RunCheckBox is checked): its splash, then its window; its About box
# holds the About text; closing it leaves nothing behind.
drive viewer-splash 126 274 >/dev/null
shot 08a-leafbook-splash screen
drive viewer-wait 'Field Guide 2.1'
sleep 3.5
shot 08b-leafbook-window screen
drive viewer-about 'Field Guide 2.1' 'Field Guide' 'Version 2.1' "$about" "$brand_info" "$brand_name"
drive viewer-close 'Field Guide 2.1'
expect_listing "$temp_unix" "$temp_before" "the Leafbook left files in the temporary folder"
drive verify-leafbook "$book" 'Field Guide' "$site\\index.htm" "$site\\logo.bmp"

drive close
wait_wizard_end
expect_file_line "$run/Default/project.dat" 'Field Guide'
expect_file_line "$run/Field Guide/project.dat" 'Field Guide'
expect_file_line "$run/Field Guide/files.dat" "$site\\index.htm"

echo "=== second start: the same values come back"
start_wizard "$run/VelloraWizard.exe"
drive wait-shown "$caption"
drive next 1
drive expect-text ProductNameComboBox 'Field Guide'
drive expect-text VersionEdit '2.1'
drive expect-text HomepageEdit 'https://www.example.com/guide/'
drive expect-item-set ProductNameComboBox 'Default' 'Field Guide'
shot 09-second-start-project
drive next 2
drive expect-rows "$site\\index.htm" "$site\\logo.bmp"
drive next 3
drive expect-text HomeComboBox "$site\\index.htm"
drive expect-text SplashScreenComboBox "$site\\logo.bmp"
drive expect-text AboutMemo "$about"
drive next 4
drive expect-text OutputEdit "$book"
shot 10-second-start-finish
drive close
wait_wizard_end

echo "=== passed; screenshots in $shots"
