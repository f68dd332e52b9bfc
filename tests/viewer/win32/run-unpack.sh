#!/usr/bin/env bash
# The viewer stub's ways of running without its browser window, under Wine (64- or 32-bit, as the runner is) on an X display:
#   - "/extract DIR" writes every entry's exact bytes below DIR without a window, reports on the
#     standard streams, keeps existing files (exit code 1), and a wrong command line is exit code 2;
#     a Leafbook signed by osslsigncode is extracted the same, and cut short it is damaged;
#   - when the browser control cannot be made (here: Wine's browser library switched off), the
#     book is unpacked into a private folder in the temporary folder, its first page goes to the
#     default browser (a stand-in browser named in Wine's browser setting records what it was
#     given and copies it), the small commands window offers Home and About, and the folder is
#     gone after the window closes; a viewer that was killed leaves its folder, and the next
#     start sweeps it.
#
#   run-unpack.sh <extractor.sys> <make_test_book.exe> <driver.exe> <work folder> <wine runner>
set -euo pipefail
stub=$1
make_book=$2
driver_exe=$3
work=$4
wine=$(cd "$(dirname "$5")" && pwd)/$(basename "$5")
: "${WINEPREFIX:=$HOME/.wine-vellora}"
export WINEPREFIX WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
source_dir=$(cd "$(dirname "$0")/../../.." && pwd)

rm -rf "$work"
mkdir -p "$work/site/pages"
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

printf '<html><body><h1>Welcome</h1></body></html>\r\n' >"$work/site/intro.htm"
printf '<html><body><a href="pages/route.htm">Route</a></body></html>\r\n' >"$work/site/index.htm"
printf '<html><body><img src="../splash.bmp"></body></html>\r\n' >"$work/site/pages/route.htm"
cp "$source_dir/examples/site/images/splash.bmp" "$work/site/splash.bmp"

product='Field Guide'
version='2.1'
caption="$product $version"
about=$'Field Guide, second edition.\r\nWith maps.'
brand_info='Made with Vellora'
book_dir="$work/Bücher und Seiten"
mkdir -p "$book_dir"
book="$book_dir/Field Guide.exe"
site='C:\Authoring\Guide'
timeout 60 "$wine" "$make_book" "$(windows_path "$stub")" "$(windows_path "$work/book.exe")" \
  --BrandName Vellora --BrandInfo "$brand_info" --ProductName "$product" --Version "$version" \
  --IntroPage "$site\\intro.htm" --HomePage "$site\\index.htm" --about "$about" \
  --entry "$site\\intro.htm" "$(windows_path "$work/site/intro.htm")" \
  --entry "$site\\index.htm" "$(windows_path "$work/site/index.htm")" \
  --entry "$site\\pages\\route.htm" "$(windows_path "$work/site/pages/route.htm")" \
  --entry "$site\\splash.bmp" "$(windows_path "$work/site/splash.bmp")" </dev/null >/dev/null
mv "$work/book.exe" "$book"

# Runs the book with the given arguments, its standard output and error in files; its exit code.
run_book() {
  local status=0
  timeout 120 "$wine" "$book" "$@" </dev/null >"$work/out.txt" 2>"$work/err.txt" || status=$?
  tr -d '\r' <"$work/out.txt" >"$work/out" && tr -d '\r' <"$work/err.txt" >"$work/err"
  return "$status"
}
expect_status() {
  local expected=$1 what=$2 status=0
  shift 2
  run_book "$@" || status=$?
  [ "$status" = "$expected" ] || fail "$what: exit code $status, not $expected (out: $(cat "$work/out"); err: $(cat "$work/err"))"
}

echo "=== /extract writes every entry"
out_dir="$work/extracted here"
expect_status 0 "/extract" /extract "$(windows_path "$out_dir")"
for name in intro.htm index.htm pages/route.htm splash.bmp; do
  cmp -s "$work/site/$name" "$out_dir/$name" || fail "/extract did not write $name exactly"
  grep -qx "$name" "$work/out" || fail "/extract did not name $name: $(cat "$work/out")"
done
grep -q "^Extracted 4 of 4 entries to Z:.*extracted here$" "$work/out" || fail "no summary: $(cat "$work/out")"
[ ! -s "$work/err" ] || fail "/extract reported: $(cat "$work/err")"
[ "$(find "$out_dir" -type f | wc -l)" = 4 ] || fail "other files below the folder: $(find "$out_dir")"

echo "=== a signed Leafbook: /extract writes every entry; cut short, it is damaged"
signed="$book_dir/Signed.exe"
sign_status=0
"$source_dir/tests/support/sign-leafbook.sh" "$book" "$signed" "$work/signing" || sign_status=$?
if [ "$sign_status" = 3 ]; then
  echo "  skipped: osslsigncode or openssl is not installed"
else
  [ "$sign_status" = 0 ] || fail "the Leafbook was not signed: $(cat "$work/signing/"*.log)"
  status=0
  timeout 120 "$wine" "$signed" /extract "$(windows_path "$work/from signed")" </dev/null >/dev/null 2>"$work/err.txt" ||
    status=$?
  [ "$status" = 0 ] || fail "/extract of a signed Leafbook ended with $status: $(cat "$work/err.txt")"
  for name in intro.htm index.htm pages/route.htm splash.bmp; do
    cmp -s "$work/site/$name" "$work/from signed/$name" || fail "/extract of a signed Leafbook did not write $name exactly"
  done
  head -c -16 "$signed" >"$book_dir/Signed cut.exe"
  status=0
  timeout 120 "$wine" "$book_dir/Signed cut.exe" /extract "$(windows_path "$work/from cut")" </dev/null >/dev/null \
    2>"$work/err.txt" || status=$?
  [ "$status" = 1 ] || fail "/extract of a signed Leafbook cut short ended with $status"
  grep -q 'This Leafbook is damaged and cannot be opened: the security directory names .* past the end of the file' \
    "$work/err.txt" || fail "no damage message: $(cat "$work/err.txt")"
  rm -f "$signed" "$book_dir/Signed cut.exe"
fi

echo "=== /extract keeps what exists; wrong command lines"
printf 'changed' >"$out_dir/index.htm"
expect_status 1 "/extract over existing files" /extract "$(windows_path "$out_dir")"
grep -q '^entry 1 (C:\\Authoring\\Guide\\index.htm): .*index.htm exists$' "$work/err" || fail "no refusal: $(cat "$work/err")"
[ "$(cat "$out_dir/index.htm")" = changed ] || fail "/extract replaced an existing file"
expect_status 2 "/extract without a folder" /extract
grep -q '/extract needs the folder' "$work/err" || fail "no usage problem: $(cat "$work/err")"
expect_status 2 "an unknown argument" /frobnicate
expect_status 0 "/?" /?
grep -q '/extract DIR' "$work/out" || fail "no usage: $(cat "$work/out")"
damaged="$book_dir/Damaged.exe"
head -c -1 "$book" >"$damaged"
printf '\x00' >>"$damaged"
status=0
timeout 120 "$wine" "$damaged" /extract "$(windows_path "$work/from damaged")" </dev/null >/dev/null 2>"$work/err.txt" || status=$?
[ "$status" = 1 ] || fail "/extract of a damaged Leafbook ended with $status"
grep -q 'This Leafbook is damaged and cannot be opened: it does not end with the Leafbook magic' "$work/err.txt" ||
  fail "no damage message: $(cat "$work/err.txt")"
rm -f "$damaged"
# A flipped bit in the last entry's payload (the picture's): the other entries are written.
damaged_entry="$book_dir/Damaged entry.exe"
cp "$book" "$damaged_entry"
size=$(stat -c %s "$damaged_entry")
byte=$(od -An -tu1 -j $((size - 108)) -N1 "$damaged_entry" | tr -d ' ')
printf '%b' "\\0$(printf '%03o' $((byte ^ 0x55)))" | dd of="$damaged_entry" bs=1 seek=$((size - 108)) conv=notrunc 2>/dev/null
status=0
timeout 120 "$wine" "$damaged_entry" /extract "$(windows_path "$work/from damaged entry")" </dev/null \
  >"$work/out.txt" 2>"$work/err.txt" || status=$?
[ "$status" = 1 ] || fail "/extract of a damaged entry ended with $status"
grep -q 'entry 3 (C:\\Authoring\\Guide\\splash.bmp): payload in entry 3' "$work/err.txt" ||
  fail "the damaged entry is not named: $(cat "$work/err.txt")"
[ "$(find "$work/from damaged entry" -type f | wc -l)" = 3 ] || fail "not the other three: $(find "$work/from damaged entry")"

echo "=== the fallback: the default browser, the commands window, nothing left behind"
opened=$work/browser
# shellcheck source=tests/e2e/stand-in-browser.sh
source "$source_dir/tests/e2e/stand-in-browser.sh"
stand_in_browser "$opened"
trap 'restore_browsers; cleanup' EXIT
timeout 30 "$wine" reg delete 'HKCU\Software\Vellora\Leafbooks' /f >/dev/null 2>&1 </dev/null || true
temp_dir=$(timeout 30 "$wine" cmd /c echo %TEMP% </dev/null | tr -d '\r')
# The 32-bit runner's prefix lives in its root file system: seen from here, below that root.
prefix_root=""
[ "$(basename "$wine")" != wine32-run.sh ] || prefix_root=$VELLORA_WINE32_ROOT
temp_unix=$(timeout 30 "$wine" winepath -u "$temp_dir" 2>/dev/null </dev/null | tr -d '\r' || true)
[ -z "$temp_unix" ] || temp_unix=$prefix_root$temp_unix
[ -n "$temp_unix" ] || fail "no temporary folder"
mkdir -p "$temp_unix"
listing() { (cd "$1" && find . -mindepth 1 | sort); }
# Folders left by earlier runs are the first start's to sweep: they do not count as before.
temp_before=$(listing "$temp_unix" | grep -v '^\./vellora-leafbook-' || true)
unpacked() { find "$temp_unix" -maxdepth 1 -name 'vellora-leafbook-*' | sort; }

log=$work/requests.log
export VELLORA_VIEWER_LOG
VELLORA_VIEWER_LOG=$(windows_path "$log")
start_book() {
  # Without Wine's browser library the control cannot be made: the viewer falls back.
  (WINEDLLOVERRIDES="$WINEDLLOVERRIDES;ieframe=d" exec timeout 120 "$wine" "$book" </dev/null >/dev/null 2>&1) &
  books+=($!)
}
expect_url() {
  local count=$1 pattern=$2 what=$3
  local url
  url=$(browser_url "$opened" "$count")
  printf '%s\n' "$url" | grep -Eq "$pattern" || fail "$what: the browser got \"$url\" (log: $(cat "$log" 2>/dev/null))"
}

start_book
drive viewer-wait "$caption"
tr -d '\r' <"$log" | grep -q ' commands-window$' || fail "not the commands window: $(cat "$log")"
expect_url 1 '^file://.*/vellora-leafbook-[0-9a-f]{16}/book/intro\.htm$' "the first start opens the intro page"
cmp -s "$opened/page-1" "$work/site/intro.htm" || fail "the browser was not given the intro page's bytes"
[ "$(unpacked | wc -l)" = 1 ] || fail "no private folder while the window is up: $(unpacked)"
drive viewer-command "$caption" home
expect_url 2 '/book/index\.htm$' "Home opens the home page"
cmp -s "$opened/page-2" "$work/site/index.htm" || fail "the browser was not given the home page's bytes"
drive viewer-about "$caption" "$product" "Version $version" "$about" "$brand_info" Vellora
drive viewer-close "$caption"
[ "$(listing "$temp_unix")" = "$temp_before" ] || fail "the temporary folder changed: $(diff <(echo "$temp_before") <(listing "$temp_unix") || true)"

echo "=== killed, then started again: the left folder is swept"
start_book
drive viewer-wait "$caption"
expect_url 3 '/book/index\.htm$' "the second start skips the intro"
left=$(unpacked)
drive viewer-kill "$caption"
if [ -z "$left" ] || [ "$(unpacked)" != "$left" ]; then fail "the killed viewer left no folder to sweep: $(unpacked)"; fi
book=$damaged_entry
start_book
drive viewer-wait "$caption"
expect_url 4 '/book/index\.htm$' "the third start opens the home page"
grep -q 'Page damaged' "$(unpacked)/book/splash.bmp" || fail "the damaged entry has no page saying so"
if [ "$(unpacked | wc -l)" != 1 ] || [ "$(unpacked)" = "$left" ]; then fail "the left folder was not swept: $(unpacked)"; fi
drive viewer-close "$caption"
[ "$(listing "$temp_unix")" = "$temp_before" ] || fail "the temporary folder changed: $(diff <(echo "$temp_before") <(listing "$temp_unix") || true)"

echo "=== passed"
