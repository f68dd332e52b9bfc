#!/usr/bin/env bash
# leafbook.exe serve under Wine (wine64, and the 32-bit release's build in its environment):
# the Windows tool serves a Leafbook on the loopback (Winsock, the system's random numbers, its
# answer worker on a thread of its own), and curl and Chromium on the Linux side read it byte
# for byte: a page, a picture, a large entry whole and in part, the search page, a refusal
# outside the secret path and of a foreign host.
# The server is ended by the script (there is no console to press Ctrl+C in).
#   run-serve-under-wine.sh <leafbook.exe> <work folder> <wine runner>
set -euo pipefail
# shellcheck source=tests/e2e/wine-test-lib.sh
source "$(dirname "$0")/../e2e/wine-test-lib.sh"
leafbook_exe=$1
work=$(fresh_folder "$2")
wine=$(absolute_path "$3")

mkdir -p "$work/site/images"
cp "$source_dir/examples/site/index.htm" "$source_dir/examples/site/style.css" "$work/site/"
cp "$source_dir/examples/site/images/banner.bmp" "$work/site/images/"
head -c 400000 /dev/urandom >"$work/site/film.bin"
expect_status 0 "pack" "$leafbook_exe" pack "$(windows_path "$work/site")" --name "Served Walk" \
  --stub "$(windows_path "$source_dir/examples/extractor.sys")" --output "$(windows_path "$work/book.exe")"

# Its output as it comes: the address is read while the server runs.
VELLORA_WINE_DIRECT=1 "$wine" "$leafbook_exe" serve "$(windows_path "$work/book.exe")" >"$work/served.txt" 2>"$work/errors.txt" </dev/null &
server=$!
end_with_script "$server"
for _ in $(seq 600); do
  grep -q 'Press Ctrl+C to stop' "$work/served.txt" 2>/dev/null && break
  kill -0 "$server" 2>/dev/null || fail "the server ended: $(cat "$work/served.txt" "$work/errors.txt")"
  sleep 0.1
done
address=$(head -n 1 "$work/served.txt" | tr -d '\r')
case "$address" in http://127.0.0.1:*/index.htm) ;; *) fail "no address: $(cat "$work/served.txt" "$work/errors.txt")" ;; esac
root=${address%index.htm}
hostport=${address#http://}
hostport=${hostport%%/*}

# same_bytes NAME: the served entry NAME is the file it was made from.
same_bytes() {
  curl -sf "$root$1" -o "$work/fetched" || fail "cannot fetch $1"
  cmp -s "$work/fetched" "$work/site/$1" || fail "$1 differs"
}
same_bytes index.htm
same_bytes images/banner.bmp
same_bytes film.bin
status=$(curl -s -r 1000-99999 -o "$work/part.bin" -w '%{http_code}' "${root}film.bin")
[ "$status" = 206 ] || fail "the range got $status"
cmp -s -i 1000:0 -n 99000 "$work/site/film.bin" "$work/part.bin" || fail "the range differs"
[ "$(stat -c %s "$work/part.bin")" = 99000 ] || fail "the range has the wrong length"
curl -sf "${root}:search?q=harbour" -o "$work/search.htm" || fail "no search page"
grep -q 'href="[^"]*index.htm"' "$work/search.htm" || fail "the search page lists no page: $(cat "$work/search.htm")"
[ "$(curl -s -o /dev/null -w '%{http_code}' "http://$hostport/index.htm")" = 404 ] || fail "served outside the secret path"
[ "$(curl -s -o /dev/null -w '%{http_code}' -H 'Host: evil.example' "$address")" = 403 ] || fail "a foreign host was served"
dom=$(chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$work/profile" \
  --virtual-time-budget=3000 --dump-dom "$address" 2>/dev/null)
grep -qi 'harbour' <<<"$dom" || fail "Chromium did not show the page: $dom"
echo "curl and Chromium read the book that leafbook.exe serves at $root"
