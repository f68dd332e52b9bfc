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
stub=$1
make_book=$2
driver_exe=$3
work=$4
shots=$5
wine=$(cd "$(dirname "$6")" && pwd)/$(basename "$6")
source_dir=$(cd "$(dirname "$0")/../../.." && pwd)

rm -rf "$work" "$shots"
mkdir -p "$work/site/pages" "$shots"
work=$(cd "$work" && pwd)
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

xvfb=""
books=()
cleanup() {
  for pid in "${books[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  return 0
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
fi

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
drive() {
  echo "  driver $*" >&2
  timeout 90 "$wine" "$driver_exe" "$@" </dev/null
}

# The site: an intro, a home page linking to a page below it, which shows a picture.
printf '<html><body><h1>Welcome</h1></body></html>\r\n' >"$work/site/intro.htm"
printf '<html><body><a href="pages/route.htm">Route</a></body></html>\r\n' >"$work/site/index.htm"
printf '<html><body><img src="../splash.bmp"></body></html>\r\n' >"$work/site/pages/route.htm"
cp "$source_dir/examples/site/images/splash.bmp" "$work/site/splash.bmp"
read -r splash_width splash_height <<<"$(identify -format "%w %h" "$work/site/splash.bmp")"

product='Field Guide'
version='2.1'
caption="$product $version"
about=$'Field Guide, second edition.\r\nWith maps.'
brand_info='Made with Vellora'
book_dir="$work/Bücher und Seiten"
mkdir -p "$book_dir"
book="$book_dir/Field Guide.exe"
site='C:\Authoring\Guide'
hashes=$(timeout 60 "$wine" "$make_book" "$(windows_path "$stub")" "$(windows_path "$work/book.exe")" \
  --BrandName Vellora --BrandHomepage 'https://www.example.com/vellora/' --BrandInfo "$brand_info" \
  --ProductName "$product" --Version "$version" --HomepageURL 'https://www.example.com/guide/' \
  --IntroPage "$site\\intro.htm" --HomePage "$site\\index.htm" --SplashScreen "$site\\splash.bmp" \
  --about "$about" \
  --entry "$site\\intro.htm" "$(windows_path "$work/site/intro.htm")" \
  --entry "$site\\index.htm" "$(windows_path "$work/site/index.htm")" \
  --entry "$site\\pages\\route.htm" "$(windows_path "$work/site/pages/route.htm")" \
  --entry "$site\\splash.bmp" "$(windows_path "$work/site/splash.bmp")" </dev/null | tr -d '\r')
mv "$work/book.exe" "$book"
# A second publication without a splash, started first: the browser control's first start in a
# Wine session is slow (seconds), and the splash of the book under test is timed from its own
# window's appearance, so it must not wait on that.
timeout 60 "$wine" "$make_book" "$(windows_path "$stub")" "$(windows_path "$work/warm-up.exe")" \
  --ProductName Warm-up --Version 1 --HomePage "$site\\index.htm" \
  --entry "$site\\index.htm" "$(windows_path "$work/site/index.htm")" </dev/null >/dev/null
hash_of() { printf '%s\n' "$hashes" | awk -v path="$1" '$1 == path { print $2 }'; }

temp_dir=$(timeout 30 "$wine" cmd /c echo %TEMP% </dev/null | tr -d '\r')
# The 32-bit runner's prefix lives in its root file system: seen from here, below that root.
prefix_root=""
[ "$(basename "$wine")" != wine32-run.sh ] || prefix_root=$VELLORA_WINE32_ROOT
temp_unix=$(timeout 30 "$wine" winepath -u "$temp_dir" 2>/dev/null </dev/null | tr -d '\r' || true)
[ -z "$temp_unix" ] || temp_unix=$prefix_root$temp_unix
[ -n "$temp_unix" ] || temp_unix=$WINEPREFIX/drive_c/users/$USER/AppData/Local/Temp
mkdir -p "$temp_unix"
listing() { (cd "$1" && find . -mindepth 1 | sort); }
temp_before=$(listing "$temp_unix")
book_dir_before=$(listing "$book_dir")
timeout 30 "$wine" reg delete 'HKCU\Software\_' /f >/dev/null 2>&1 </dev/null || true
timeout 30 "$wine" reg delete 'HKCU\Software\Vellora\Leafbooks' /f >/dev/null 2>&1 </dev/null || true

log=$work/requests.log
export VELLORA_VIEWER_LOG
VELLORA_VIEWER_LOG=$(windows_path "$log")
start_book() {
  (exec timeout 120 "$wine" "$book" </dev/null >/dev/null 2>&1) &
  books+=($!)
}
expect_log() {
  local pattern=$1 what=$2
  for _ in $(seq 100); do tr -d '\r' <"$log" 2>/dev/null | grep -Eq "$pattern" && return 0; sleep 0.1; done
  echo "--- request log:" >&2
  cat "$log" >&2 2>/dev/null || true
  fail "$what (no line matching: $pattern)"
}
serves() { printf ' serve leafbook://book/%s entry [0-9]+ %s' "$1" "$(hash_of "$2")"; }

echo "=== warming up the browser control"
(exec timeout 120 "$wine" "$work/warm-up.exe" </dev/null >/dev/null 2>&1) &
books+=($!)
drive viewer-wait 'Warm-up 1'
drive viewer-close 'Warm-up 1'

echo "=== first start: splash, then the window on the intro page"
start_book
splash_at=$(drive viewer-splash "$splash_width" "$splash_height") || fail "no splash: $splash_at"
splash_at=$(printf '%s\n' "$splash_at" | tail -n 1 | tr -d '\r')
read -r splash_x splash_y <<<"$splash_at"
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
start_book
drive viewer-wait "$caption"
start_book
drive viewer-count 2
sleep 0.5
import -window root "$shots/03-two-copies.png"
expect_log ' navigate leafbook://book/index.htm$' "the second start went to the home page"
if grep -q 'intro' "$log"; then fail "the intro page was shown again: $(grep intro "$log")"; fi
drive viewer-close "$caption"
drive viewer-close "$caption"

echo "=== a signed Leafbook opens its window"
signed="$book_dir/Signed.exe"
sign_status=0
"$source_dir/tests/support/sign-leafbook.sh" "$book" "$signed" "$work/signing" || sign_status=$?
if [ "$sign_status" = 3 ]; then
  echo "  skipped: osslsigncode or openssl is not installed"
else
  [ "$sign_status" = 0 ] || fail "the Leafbook was not signed: $(cat "$work/signing/"*.log)"
  : >"$log"
  (exec timeout 120 "$wine" "$signed" </dev/null >/dev/null 2>&1) &
  books+=($!)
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
head -c -1 "$book" >"$damaged"
printf '\x00' >>"$damaged"
status=0
(exec timeout 120 "$wine" "$damaged" </dev/null >/dev/null 2>&1) &
damaged_pid=$!
drive viewer-damaged 'This Leafbook is damaged and cannot be opened: it does not end with the Leafbook magic'
wait "$damaged_pid" || status=$?
[ "$status" = 1 ] || fail "the damaged Leafbook ended with $status, not 1"
rm -f "$damaged"

echo "=== nothing left behind"
[ "$(listing "$temp_unix")" = "$temp_before" ] || fail "the temporary folder changed: $(diff <(echo "$temp_before") <(listing "$temp_unix") || true)"
[ "$(listing "$book_dir")" = "$book_dir_before" ] || fail "files appeared beside the book: $(listing "$book_dir")"

echo "=== passed; screenshots in $shots"
