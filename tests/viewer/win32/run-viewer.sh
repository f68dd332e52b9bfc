#!/usr/bin/env bash
# The viewer stub extractor.sys as a reader meets it, under Wine (64- or 32-bit, as the runner is) on an X display: a Leafbook
# in a folder whose path has blanks and non-ASCII letters, started and driven from outside by
# driver.exe. Proves what Wine can show without an HTML engine: the splash and its picture,
# the window and its caption, which pages the browser control asks for and the exact bytes the
# protocol serves (from the viewer's request log), Home, the intro only on the first start,
# the About box's texts, two copies at once, a signed copy (osslsigncode), the damaged-book
# message, and that nothing is left in the temporary folder or beside the book.
#
#   run-viewer.sh <extractor.sys> <make_test_book.exe> <driver.exe> <work folder>
#                 <screenshot folder> <wine runner>
set -euo pipefail
# shellcheck source=tests/e2e/wine-test-lib.sh
source "$(dirname "$0")/../../e2e/wine-test-lib.sh"
stub=$1
make_book=$2
driver_exe=$3
work=$(fresh_folder "$4")
shots=$(fresh_folder "$5")
wine=$(absolute_path "$6")
# shellcheck source=tests/viewer/win32/test-book.sh
source "$(dirname "$0")/test-book.sh"
start_display "$work"

write_test_site
read -r splash_width splash_height <<<"$(identify -format "%w %h" "$work/site/splash.bmp")"
hashes=$(make_site_book "$book" --BrandHomepage 'https://www.example.com/vellora/' \
  --HomepageURL 'https://www.example.com/guide/' --SplashScreen "$site\\splash.bmp" | tr -d '\r')
# A second publication without a splash, started first: the browser control's first start in a
# Wine session is slow (seconds), and the splash of the book under test is timed from its own
# window's appearance, so it must not wait on that.
timeout 60 "$wine" "$make_book" "$(windows_path "$stub")" "$(windows_path "$work/warm-up.exe")" \
  --ProductName Warm-up --Version 1 --HomePage "$site\\index.htm" \
  --entry "$site\\index.htm" "$(windows_path "$work/site/index.htm")" </dev/null >/dev/null
hash_of() { printf '%s\n' "$hashes" | awk -v path="$1" '$1 == path { print $2 }'; }

temp_unix=$(prefix_temp_folder)
temp_before=$(folder_listing "$temp_unix")
book_dir_before=$(folder_listing "$book_dir")
timeout 30 "$wine" reg delete 'HKCU\Software\_' /f >/dev/null 2>&1 </dev/null || true
timeout 30 "$wine" reg delete 'HKCU\Software\Vellora\Leafbooks' /f >/dev/null 2>&1 </dev/null || true

log_requests
expect_log() {
  local pattern=$1 what=$2
  for _ in $(seq 100); do tr -d '\r' <"$log" 2>/dev/null | grep -Eq "$pattern" && return 0; sleep 0.1; done
  echo "--- request log:" >&2
  cat "$log" >&2 2>/dev/null || true
  fail "$what (no line matching: $pattern)"
}
serves() { printf ' serve leafbook://book/%s entry [0-9]+ %s' "$1" "$(hash_of "$2")"; }

echo "=== warming up the browser control"
start_in_background "$work/warm-up.exe"
drive viewer-wait 'Warm-up 1'
drive viewer-close 'Warm-up 1'

echo "=== first start: splash, then the window on the intro page"
start_in_background "$book"
drive viewer-splash "$splash_width" "$splash_height" >"$work/splash-at" || fail "no splash: $(cat "$work/splash-at")"
read -r splash_x splash_y <<<"$(tail -n 1 "$work/splash-at" | tr -d '\r')"
# The splash stays about three seconds after the window appears behind it.
drive viewer-wait "$caption"
import -window root "$shots/01-splash.png"
# The splash shows the bitmap itself, pixel for pixel (unscaled at 96 dots per inch).
convert "$shots/01-splash.png" -crop "${splash_width}x${splash_height}+${splash_x}+${splash_y}" +repage \
  "$work/splash-shown.png"
differing=$(compare -metric AE "$work/splash-shown.png" "$work/site/splash.bmp" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "the splash differs from the picture in $differing pixels"
expect_log ' window$' "the window was shown"
sleep 0.5
import -window root "$shots/02-window.png"
expect_log ' navigate leafbook://book/intro.htm$' "the control was sent to the intro page"
expect_log "$(serves intro.htm "$site\\intro.htm")" "the protocol served the intro page's bytes"
expect_log ' intro-remembered$' "the intro page is remembered as shown"

echo "=== Home asks for HomePage; the About box"
drive viewer-command "$caption" home
expect_log ' navigate leafbook://book/index.htm$' "Home sent the control to the home page"
expect_log "$(serves index.htm "$site\\index.htm")" "the protocol served the home page's bytes"

echo "=== Search and Contents ask for the built-in pages, which the protocol serves"
drive viewer-command "$caption" search
expect_log ' navigate leafbook://book/:search\?q=$' "Search sent the control to the results page"
expect_log ' serve leafbook://book/:search\?q= built-in [0-9]+ ' "the protocol served the results page"
drive viewer-command "$caption" contents
expect_log ' navigate leafbook://book/:contents$' "Contents sent the control to the contents page"
expect_log ' serve leafbook://book/:contents built-in [0-9]+ ' "the protocol served the contents page"
drive viewer-about "$caption" "$product" "Version $version" "$about" "$brand_info" Vellora
drive viewer-close "$caption"
expect_log ' close$' "the window closed"

echo "=== second start: no intro; two copies at once"
: >"$log"
start_in_background "$book"
drive viewer-wait "$caption"
start_in_background "$book"
drive viewer-count 2
sleep 0.5
import -window root "$shots/03-two-copies.png"
expect_log ' navigate leafbook://book/index.htm$' "the second start went to the home page"
if grep -q 'intro' "$log"; then fail "the intro page was shown again: $(grep intro "$log")"; fi
drive viewer-close "$caption"
drive viewer-close "$caption"

echo "=== a signed Leafbook opens its window"
signed="$book_dir/Signed.exe"
if sign_copy_or_skip "$book" "$signed" "$work/signing"; then
  : >"$log"
  start_in_background "$signed"
  drive viewer-wait "$caption"
  expect_log ' window$' "the signed Leafbook's window was shown"
  expect_log "$(serves index.htm "$site\\index.htm")" "the signed Leafbook served the home page's bytes"
  sleep 0.5
  import -window root "$shots/04-signed.png"
  drive viewer-close "$caption"
  rm -f "$signed"
fi

echo "=== a damaged Leafbook: one message, exit code 1"
damaged="$book_dir/Damaged.exe"
damaged_copy "$book" "$damaged"
status=0
start_in_background "$damaged"
damaged_pid=$!
drive viewer-damaged 'This Leafbook is damaged and cannot be opened: it does not end with the Leafbook magic'
wait_for "$damaged_pid" || status=$?
[ "$status" = 1 ] || fail "the damaged Leafbook ended with $status, not 1"
rm -f "$damaged"

echo "=== nothing left behind"
expect_listing "$temp_unix" "$temp_before" "the temporary folder changed"
expect_listing "$book_dir" "$book_dir_before" "files appeared beside the book"

echo "=== passed; screenshots in $shots"
