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
# shellcheck source=tests/e2e/wine-test-lib.sh
source "$(dirname "$0")/../../e2e/wine-test-lib.sh"
# shellcheck source=tests/e2e/stand-in-browser.sh
source "$(dirname "$0")/../../e2e/stand-in-browser.sh"
stub=$1
make_book=$2
driver_exe=$3
work=$(fresh_folder "$4")
wine=$(absolute_path "$5")
# shellcheck source=tests/viewer/win32/test-book.sh
source "$(dirname "$0")/test-book.sh"
start_display "$work"

write_test_site
make_site_book "$book" >/dev/null

# The files written below <folder>, without the marks of the web beside them: Wine keeps no
# streams, so the "<file>:Zone.Identifier" stream that Windows keeps with a file is a file of
# that name here.
written_files() { find "$1" -type f -not -name '*:Zone.Identifier'; }

echo "=== /extract writes every entry, each carrying the book's mark of the web"
out_dir="$work/extracted here"
printf '[ZoneTransfer]\r\nZoneId=3\r\nHostUrl=https://example.com/Field%%20Guide.exe\r\n' >"$work/book mark"
cp "$work/book mark" "$book:Zone.Identifier"
expect_status 0 "/extract" "$book" /extract "$(windows_path "$out_dir")"
rm "$book:Zone.Identifier"
for name in intro.htm index.htm pages/route.htm splash.bmp; do
  cmp -s "$work/site/$name" "$out_dir/$name" || fail "/extract did not write $name exactly"
  grep -qx "$name" "$work/out" || fail "/extract did not name $name: $(cat "$work/out")"
  cmp -s "$work/book mark" "$out_dir/$name:Zone.Identifier" || fail "$name does not carry the book's mark"
done
grep -q "^Extracted 4 of 4 entries to Z:.*extracted here$" "$work/out" || fail "no summary: $(cat "$work/out")"
[ ! -s "$work/err" ] || fail "/extract reported: $(cat "$work/err")"
[ "$(written_files "$out_dir" | wc -l)" = 4 ] || fail "other files below the folder: $(find "$out_dir")"

echo "=== a signed Leafbook: /extract writes every entry; cut short, it is damaged"
signed="$book_dir/Signed.exe"
if sign_copy_or_skip "$book" "$signed" "$work/signing"; then
  expect_status 0 "/extract of a signed Leafbook" "$signed" /extract "$(windows_path "$work/from signed")"
  for name in intro.htm index.htm pages/route.htm splash.bmp; do
    cmp -s "$work/site/$name" "$work/from signed/$name" || fail "/extract of a signed Leafbook did not write $name exactly"
  done
  head -c -16 "$signed" >"$book_dir/Signed cut.exe"
  expect_status 1 "/extract of a signed Leafbook cut short" "$book_dir/Signed cut.exe" /extract "$(windows_path "$work/from cut")"
  grep -q 'This Leafbook is damaged and cannot be opened: the security directory names .* past the end of the file' \
    "$work/err" || fail "no damage message: $(cat "$work/err")"
  rm -f "$signed" "$book_dir/Signed cut.exe"
fi

echo "=== /extract keeps what exists; wrong command lines"
printf 'changed' >"$out_dir/index.htm"
expect_status 1 "/extract over existing files" "$book" /extract "$(windows_path "$out_dir")"
grep -q '^entry 1 (C:\\Authoring\\Guide\\index.htm): .*index.htm exists$' "$work/err" || fail "no refusal: $(cat "$work/err")"
[ "$(cat "$out_dir/index.htm")" = changed ] || fail "/extract replaced an existing file"
expect_status 2 "/extract without a folder" "$book" /extract
grep -q '/extract needs the folder' "$work/err" || fail "no usage problem: $(cat "$work/err")"
expect_status 2 "an unknown argument" "$book" /frobnicate
expect_status 0 "/?" "$book" /?
grep -q '/extract DIR' "$work/out" || fail "no usage: $(cat "$work/out")"
damaged="$book_dir/Damaged.exe"
damaged_copy "$book" "$damaged"
expect_status 1 "/extract of a damaged Leafbook" "$damaged" /extract "$(windows_path "$work/from damaged")"
grep -q 'This Leafbook is damaged and cannot be opened: it does not end with the Leafbook magic' "$work/err" ||
  fail "no damage message: $(cat "$work/err")"
rm -f "$damaged"
# A flipped bit in the last entry's payload (the picture's): the other entries are written.
damaged_entry="$book_dir/Damaged entry.exe"
cp "$book" "$damaged_entry"
size=$(stat -c %s "$damaged_entry")
byte=$(od -An -tu1 -j $((size - 108)) -N1 "$damaged_entry" | tr -d ' ')
printf '%b' "\\0$(printf '%03o' $((byte ^ 0x55)))" | dd of="$damaged_entry" bs=1 seek=$((size - 108)) conv=notrunc 2>/dev/null
expect_status 1 "/extract of a damaged entry" "$damaged_entry" /extract "$(windows_path "$work/from damaged entry")"
grep -q 'entry 3 (C:\\Authoring\\Guide\\splash.bmp): payload in entry 3' "$work/err" ||
  fail "the damaged entry is not named: $(cat "$work/err")"
[ "$(written_files "$work/from damaged entry" | wc -l)" = 3 ] ||
  fail "not the other three: $(find "$work/from damaged entry")"
# A book without a mark of its own gives its files the Internet zone's.
printf '[ZoneTransfer]\r\nZoneId=3\r\n' | cmp -s - "$work/from damaged entry/index.htm:Zone.Identifier" ||
  fail "index.htm from a book without a mark is not marked as from the Internet zone"

echo "=== the fallback: the default browser, the commands window, nothing left behind"
opened=$work/browser
stand_in_browser "$opened"
timeout 30 "$wine" reg delete 'HKCU\Software\Vellora\Leafbooks' /f >/dev/null 2>&1 </dev/null || true
temp_unix=$(prefix_temp_folder)
# Folders left by earlier runs are the first start's to sweep: they do not count as before.
temp_before=$(folder_listing "$temp_unix" | grep -v '^\./vellora-leafbook-' || true)
unpacked() { find "$temp_unix" -maxdepth 1 -name 'vellora-leafbook-*' | sort; }

log_requests
start_book() {
  # Without Wine's browser library the control cannot be made: the viewer falls back.
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;ieframe=d" start_in_background "$book"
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
expect_listing "$temp_unix" "$temp_before" "the temporary folder changed"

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
expect_listing "$temp_unix" "$temp_before" "the temporary folder changed"

echo "=== passed"
