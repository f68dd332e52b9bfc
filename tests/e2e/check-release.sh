#!/usr/bin/env bash
# The release zip as a user gets it, under Wine (scripts/test-win32 runs it in the 32-bit Wine
# environment):
# - it holds the programs, brandname.dll, extractor.sys, the read-me, the author's guide in
#   Help and the sample site, and nothing else; the programs are stripped and carry the version in their version
#   information;
# - unpacked into a fresh folder (with a space in its path), its leafbook.exe builds the sample
#   product from a product folder beside the programs (the data root, as the registry names
#   none) into a Leafbook that starts with the zip's extractor.sys, verifies, and gives back
#   the sample site byte for byte;
# - its wizard, started from another folder, lists that product and shows its files;
# - with the registry value "Root" written into the 32-bit view, as the installer of the
#   32-bit program on 64-bit Windows does, and another in the 64-bit view, the wizard takes its
#   data root from the 32-bit view.
# Leaves screenshots in <work folder>/screenshots.
#
#   check-release.sh <zip> <driver.exe> <work folder> <wine runner>
set -euo pipefail
# shellcheck source=tests/e2e/wine-test-lib.sh
source "$(dirname "$0")/wine-test-lib.sh"
# shellcheck source=tests/e2e/wizard-session.sh
source "$(dirname "$0")/wizard-session.sh"
zip=$(absolute_path "$1")
driver_exe=$(absolute_path "$2")
work=$(fresh_folder "$3")
wine=$(absolute_path "$4")

name=$(basename "$zip" .zip)       # Vellora-<version>-win32
version=${name#Vellora-}
version=${version%-*}
shots=$work/screenshots
mkdir -p "$shots"
start_display "$work"

echo "=== $name.zip: contents"
unpacked="$work/My Programs"
mkdir -p "$unpacked"
unzip -q "$zip" -d "$unpacked"
folder="$unpacked/$name"
[ -d "$folder" ] || fail "the zip does not hold the folder $name"
listing=$(cd "$folder" && find . -mindepth 1 -not -path './Sample/site/*' | sort)
expected=$(printf './%s\n' Help Help/Guide.html ReadMe.txt Sample Sample/about.txt Sample/site VelloraWizard.exe \
  brandname.dll extractor.sys leafbook.exe | sort)
[ "$listing" = "$expected" ] || fail "the zip's folder holds:"$'\n'"$listing"
diff -r "$source_dir/examples/site" "$folder/Sample/site" || fail "Sample/site differs from examples/site"
cmp "$source_dir/examples/about.txt" "$folder/Sample/about.txt" || fail "Sample/about.txt differs"
cmp "$source_dir/release/Help/Guide.html" "$folder/Help/Guide.html" || fail "Help/Guide.html differs"
grep -q $'\r$' "$folder/ReadMe.txt" || fail "ReadMe.txt does not have Windows line ends"

# objdump and windres of the i686 toolchain read the programs' symbols and version information.
IFS=. read -r major minor patch <<<"$version"
for program in VelloraWizard.exe leafbook.exe brandname.dll; do
  symbols=$(i686-w64-mingw32-objdump -t "$folder/$program")
  grep -q 'no symbols' <<<"$symbols" || fail "$program is not stripped"
  resources=$(i686-w64-mingw32-windres -i "$folder/$program" -O rc)
  if ! grep -q "FILEVERSION $major, $minor, $patch, 0" <<<"$resources" ||
    ! grep -q "VALUE \"FileVersion\", \"$major.$minor.$patch.0\"" <<<"$resources" ||
    ! grep -q "VALUE \"OriginalFilename\", \"$program\"" <<<"$resources"; then
    fail "$program's version information does not say $version:"$'\n'"$resources"
  fi
  echo "$program: stripped, version $major.$minor.$patch.0, $(stat -c %s "$folder/$program") bytes"
done

# leafbook.exe in the programs' folder, where a user would type its commands.
leafbook() { (cd "$folder" && timeout 300 "$wine" "$folder/leafbook.exe" "$@" </dev/null); }

echo "=== leafbook.exe builds the sample"
[ "$(leafbook --version | tr -d '\r')" = "leafbook $version" ] || fail "leafbook --version: $(leafbook --version)"
"$source_dir/scripts/make-example" "$folder" "" "$(windows_path "$folder")\\Sample\\site"
leafbook build --jobs 2 "Harbour Walk" || fail "leafbook build failed"
book="$folder/Harbour Walk.exe"
[ -f "$book" ] || fail "no Leafbook beside the programs"
leafbook verify "Harbour Walk.exe" || fail "leafbook verify failed"
leafbook list "Harbour Walk.exe"
if [ "$(head -c 2 "$folder/extractor.sys")" = MZ ]; then
  # The viewer: the book's copy of it carries the sample's version information, the rest unchanged.
  /usr/bin/python3 "$source_dir/tests/package/check-book-face.py" "$book" "$folder/extractor.sys" - \
    "ProductName=Harbour Walk" "ProductVersion=1.0" "OriginalFilename=Harbour Walk.exe" ||
    fail "the Leafbook's copy of extractor.sys is not the viewer with the sample's version information"
else
  cmp -n "$(stat -c %s "$folder/extractor.sys")" "$folder/extractor.sys" "$book" ||
    fail "the Leafbook does not start with extractor.sys"
fi
leafbook extract "Harbour Walk.exe" --to "$(windows_path "$work/extracted")" || fail "leafbook extract failed"
diff -r "$folder/Sample/site" "$work/extracted" || fail "the extracted files differ from the sample site"
echo "the Leafbook's files equal the sample site"

caption="Vellora Wizard - Version $major.$minor"
site="$(windows_path "$folder")\\Sample\\site"

echo "=== the wizard, started from another folder, finds the sample beside it"
start_wizard "$folder/VelloraWizard.exe" "$work"
drive wait-shown "$caption"
drive expect-text Label7 'Welcome to the Vellora Wizard!'
shot 01-intro
drive next 1
drive expect-item-set ProductNameComboBox 'Harbour Walk'
drive type ProductNameComboBox 'Harbour Walk'
drive expect-text VersionEdit '1.0'
shot 02-sample-project
drive next 2
drive expect-rows "$site\\index.htm" "$site\\style.css" "$site\\pages\\route.htm" "$site\\pages\\sights.htm" \
  "$site\\pages\\practical.htm" "$site\\images\\banner.bmp" "$site\\images\\splash.bmp"
shot 03-sample-files
drive close
wait_wizard_end

echo "=== the data root from the 32-bit registry view"
key='HKLM\SOFTWARE\Tarrowby Software\Draftory'
remove_keys() {
  local view
  for view in 32 64; do
    timeout 60 "$wine" reg delete 'HKLM\SOFTWARE\Tarrowby Software' /f "/reg:$view" >/dev/null 2>&1 || true
  done
}
on_exit remove_keys
for root in installed wrong-view; do mkdir -p "$work/$root-root/Product in $root root"; done
touch "$work/installed-root/Product in installed root/navigation.dat" \
  "$work/wrong-view-root/Product in wrong-view root/navigation.dat"
timeout 60 "$wine" reg add "$key" /v Root /t REG_SZ /d "$(windows_path "$work/installed-root")" /f /reg:32 >/dev/null
timeout 60 "$wine" reg add "$key" /v Root /t REG_SZ /d "$(windows_path "$work/wrong-view-root")" /f /reg:64 >/dev/null
start_wizard "$folder/VelloraWizard.exe"
drive wait-shown "$caption"
drive next 1
drive expect-item-set ProductNameComboBox 'Product in installed root'
shot 04-registry-root
drive close
wait_wizard_end
[ -f "$work/installed-root/Default/project.dat" ] || fail "the wizard did not save into the registry's data root"
remove_keys

echo "=== passed; screenshots in $shots"
