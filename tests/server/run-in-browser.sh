#!/usr/bin/env bash
# The loopback server in a real browser: `leafbook serve` serves a book made from
# browser-book/ (a page whose ES module fetch()es a JSON entry and writes it into the page,
# styled with CSS variables and grid; a folder with an index page), and headless Chromium
# reads it. The DOM after the scripts ran must hold the fetched text and the computed style; the
# search page must list the folder's page; a link to the folder without its '/' must end at its
# index page. A malformed request gets 400 while the server goes on serving, and SIGTERM stops
# it with exit code 0. A screenshot of the home page is kept in OUTPUT/browser-home.png.
#   run-in-browser.sh LEAFBOOK MAKE_TEST_BOOK STUB OUTPUT
set -euo pipefail
leafbook=$1 make_test_book=$2 stub=$3 output=$4
here=$(cd "$(dirname "$0")" && pwd)
site=$here/browser-book
mkdir -p "$output"
work=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }

entries=()
for file in index.htm style.css app.js data/greeting.json guide/index.htm; do
  entries+=(--entry "C:\\Site\\${file//\//\\}" "$site/$file")
done
"$make_test_book" "$stub" "$work/book.exe" --ProductName "Harbour guide" --HomePage 'C:\Site\index.htm' \
  "${entries[@]}" >/dev/null

"$leafbook" serve "$work/book.exe" >"$work/served.txt" 2>"$work/errors.txt" &
server=$!
for _ in $(seq 100); do
  [ -s "$work/served.txt" ] && break
  sleep 0.1
done
address=$(head -n 1 "$work/served.txt")
case "$address" in http://127.0.0.1:*/index.htm) ;; *) fail "no address: $(cat "$work/served.txt" "$work/errors.txt")" ;; esac
root=${address%index.htm}
hostport=${address#http://}
hostport=${hostport%%/*}

browse() {
  chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$work/profile" \
    --virtual-time-budget=5000 "$@" 2>/dev/null
}

dom=$(browse --dump-dom "$address")
grep -q 'Fetched from the book by a module script' <<<"$dom" || fail "the module's fetched text is not in the page: $dom"
grep -q 'grid #0a7d5a' <<<"$dom" || fail "the style's grid and variable did not apply: $dom"
browse --window-size=1024,768 --screenshot="$output/browser-home.png" "$address" >/dev/null
[ -s "$output/browser-home.png" ] || fail "no screenshot"

results=$(browse --dump-dom "${root}:search?q=lighthouse")
grep -q 'The walking guide' <<<"$results" || fail "the search did not find the folder's page: $results"

folder=$(browse --dump-dom "${root}guide")
grep -q 'Start at the lighthouse' <<<"$folder" || fail "the folder link did not open its index page: $folder"

# A malformed request: 400, and the next request is served.
exec 3<>"/dev/tcp/${hostport%:*}/${hostport#*:}"
printf 'GET %sindex.htm HTTP/1.1\r\nHost : %s\r\n\r\n' "${root#http://"$hostport"}" "$hostport" >&3
status=$(head -n 1 <&3)
exec 3<&-
case "$status" in "HTTP/1.1 400 "*) ;; *) fail "a malformed request got: $status" ;; esac
after=$(curl -s -o /dev/null -w '%{http_code}' "$address")
[ "$after" = 200 ] || fail "after the malformed request: $after"
[ "$(curl -s -o /dev/null -w '%{http_code}' "http://$hostport/index.htm")" = 404 ] || fail "served outside the secret path"

kill -TERM "$server"
code=0
wait "$server" || code=$?
server=""
[ "$code" = 0 ] || fail "the server ended with $code after SIGTERM"
grep -q '^Stopped\.$' "$work/served.txt" || fail "no clean stop: $(cat "$work/served.txt")"
echo "Chromium read the served book; screenshot: $output/browser-home.png"
