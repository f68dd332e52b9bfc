#!/usr/bin/env bash
# Two books packed by the tool from two sites with their own favicon.ico, on a real viewer stub:
# Python's pefile reads each book's version strings and numbers, icon images, checksum and
# the stub's other sections (check-book-face.py); the books differ in icon and name; a book
# signed with osslsigncode verifies, and the tool still reads it.
#
#   run-book-face.sh <leafbook> <extractor.sys> <work folder> [<wine runner>]
set -euo pipefail
tool=$1
stub=$2
work=$3
runner=${4:-}
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
# The tool's view of a path: as it is natively, on drive Z: under Wine.
tool_path() { if [ -n "$runner" ]; then printf 'Z:%s' "${1//\//\\}"; else printf '%s' "$1"; fi; }
leafbook() { timeout 120 ${runner:+"$runner"} "$tool" "$@" </dev/null; }

for site in harbour guide; do
  mkdir -p "$work/$site"
  printf '<html><body><h1>%s</h1></body></html>\r\n' "$site" >"$work/$site/index.htm"
done
convert -size 48x48 xc:'#1060c0' -define icon:auto-resize=48,32,16 "$work/harbour/favicon.ico"
convert -size 48x48 xc:'#c02020' -fill white -draw 'circle 24,24 24,8' -define icon:auto-resize=32,16 \
  "$work/guide/favicon.ico"

echo "=== two books, each with its site's icon and its own version information"
leafbook pack "$(tool_path "$work/harbour")" --name "Harbour Walk" --version 2.1 --company "Tarrowby Software" \
  --copyright "(c) 2026 Tarrowby" --stub "$(tool_path "$stub")" --output "$(tool_path "$work/Harbour Walk.exe")" \
  >"$work/harbour.log" 2>&1 || fail "pack: $(cat "$work/harbour.log")"
leafbook pack "$(tool_path "$work/guide")" --name "Field Guide" --version "3.0.7 beta" \
  --stub "$(tool_path "$stub")" --output "$(tool_path "$work/Field Guide.exe")" \
  >"$work/guide.log" 2>&1 || fail "pack: $(cat "$work/guide.log")"
if grep -q warning "$work/harbour.log" "$work/guide.log"; then fail "warnings: $(cat "$work/"*.log)"; fi
/usr/bin/python3 "$here/check-book-face.py" "$work/Harbour Walk.exe" "$stub" "$work/harbour/favicon.ico" \
  "ProductName=Harbour Walk" "ProductVersion=2.1" "FileDescription=Harbour Walk" "FileVersion=2.1.0.0" \
  "OriginalFilename=Harbour Walk.exe" "CompanyName=Tarrowby Software" "LegalCopyright=(c) 2026 Tarrowby"
/usr/bin/python3 "$here/check-book-face.py" "$work/Field Guide.exe" "$stub" "$work/guide/favicon.ico" \
  "ProductName=Field Guide" "ProductVersion=3.0.7 beta" "FileVersion=3.0.7.0" "OriginalFilename=Field Guide.exe" \
  "CompanyName=" "LegalCopyright="
leafbook verify "$(tool_path "$work/Harbour Walk.exe")" >/dev/null || fail "the book does not verify"

echo "=== signed after the build: osslsigncode verifies it, and the tool reads it"
status=0
"$here/../support/sign-leafbook.sh" "$work/Harbour Walk.exe" "$work/Signed.exe" "$work/signing" || status=$?
[ "$status" != 3 ] || fail "osslsigncode or openssl is not installed"
[ "$status" = 0 ] || fail "signing or verifying failed: $(cat "$work/signing/"*.log)"
leafbook verify "$(tool_path "$work/Signed.exe")" >"$work/verify.log" 2>&1 || fail "verify: $(cat "$work/verify.log")"

echo "=== passed"
