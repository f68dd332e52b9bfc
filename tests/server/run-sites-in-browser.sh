#!/usr/bin/env bash
# Books made from modern documentation sites, read in a real browser: a small Sphinx project
# (sphinx-site/, the alabaster theme) and a small MkDocs project (mkdocs-site/, the mkdocs
# theme) of our own are built here, offline, packed with `leafbook pack` and served with
# `leafbook serve`. Every file of each site must be served byte for byte with its type; in
# headless Chromium (page-probe.py) their scripts must run and their search work:
#   Sphinx  the home page after its scripts (the search box shown) with its three stylesheets
#           applied; search.html?q=... lists the pages that hold the word (the search runs in
#           the page, over searchindex.js), a title word's page first; the page of a result
#           opened next shows the searched word highlighted (the terms kept in localStorage);
#   MkDocs  the home page after jQuery, Bootstrap and its own script ran, its icon font loaded
#           (a .woff2 asked for with "?v=4.7.0"); ?q=... opens the search box listing the pages
#           found by lunr in a web worker over search/search_index.json; a folder named with a
#           space, asked for without its '/', opens as its index page with its styles.
# No page may have a script error, a console error, an answer of 400 or more, or a failed load.
# Both servers must stop cleanly on SIGTERM. Then `leafbook view` opens the Sphinx book in the
# desktop's browser: a stand-in xdg-open hands the address to headless Chromium. Screenshots
# of the search pages are kept in OUTPUT.
#   run-sites-in-browser.sh LEAFBOOK STUB OUTPUT
set -euo pipefail
leafbook=$1 stub=$2 output=$3
here=$(cd "$(dirname "$0")" && pwd)
probe=$here/page-probe.py
mkdir -p "$output"
work=$(mktemp -d)
servers=()
cleanup() {
  local server
  for server in "${servers[@]}"; do kill "$server" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }

for tool in sphinx-build mkdocs chromium curl; do
  command -v "$tool" >/dev/null || fail "$tool is missing: scripts/install-deps installs it"
done

# The sites, built from our sources into the work folder (Sphinx's doctrees kept out of its
# output); neither builder needs the network.
sphinx-build -q -b html -d "$work/doctrees" "$here/sphinx-site" "$work/sphinx" >"$work/build.txt" 2>&1 ||
  fail "sphinx-build: $(cat "$work/build.txt")"
mkdocs build -q -f "$here/mkdocs-site/mkdocs.yml" -d "$work/mkdocs" >"$work/build.txt" 2>&1 ||
  fail "mkdocs build: $(cat "$work/build.txt")"

# pack_and_serve SITE NAME: packs the folder SITE as the product NAME into SITE.exe and serves
# it; sets `root`, the address of the book's top folder, and `server`, the server's process.
pack_and_serve() {
  local site=$1 name=$2 address
  "$leafbook" pack "$site" --name "$name" --stub "$stub" --output "$site.exe" >"$work/pack.txt" 2>&1 ||
    fail "pack $site: $(cat "$work/pack.txt")"
  "$leafbook" serve "$site.exe" >"$site.served" 2>&1 &
  server=$!
  servers+=("$server")
  for _ in $(seq 100); do
    [ -s "$site.served" ] && break
    sleep 0.1
  done
  address=$(head -n 1 "$site.served")
  case "$address" in http://127.0.0.1:*/index.html) ;; *) fail "no address for $name: $(cat "$site.served")" ;; esac
  root=${address%index.html}
}

pack_and_serve "$work/sphinx" "Harbour Handbook (Sphinx)"
sphinx=$root sphinx_server=$server
pack_and_serve "$work/mkdocs" "Harbour Handbook (MkDocs)"
mkdocs=$root mkdocs_server=$server

# check_files SITE ROOT: every file of SITE (but the dot files that pack leaves out) is served
# at ROOT byte for byte, with the type the browser needs for it; the types of other extensions
# are not the browser's concern here.
check_files() {
  local site=$1 root=$2 file name expected answer
  while IFS= read -r -d '' file; do
    name=${file#"$site"/}
    case "$name" in
      .* | */.*) continue ;;
      *.html) expected=text/html ;;
      *.css) expected=text/css ;;
      *.js) expected=application/javascript ;;
      *.json) expected=application/json ;;
      *.png) expected=image/png ;;
      *.ico) expected=image/x-icon ;;
      *.svg) expected=image/svg+xml ;;
      *.woff) expected=font/woff ;;
      *.woff2) expected=font/woff2 ;;
      *.ttf) expected=font/ttf ;;
      *.xml) expected=text/xml ;;
      *.txt) expected=text/plain ;;
      *) expected="" ;;
    esac
    answer=$(curl -s -o "$work/answer" -w '%{http_code} %{content_type}' "$root${name// /%20}")
    case "$answer" in "200 $expected"*) ;; *) fail "$name was served as: $answer" ;; esac
    cmp -s "$work/answer" "$file" || fail "$name was not served byte for byte"
  done < <(find "$site" -type f -print0)
}
check_files "$work/sphinx" "$sphinx"
check_files "$work/mkdocs" "$mkdocs"

# The expressions read in each page, once they give a non-empty text (page-probe.py).
sphinx_home='[document.title,
  getComputedStyle(document.getElementById("searchbox")).display,
  getComputedStyle(document.body).fontFamily,
  getComputedStyle(document.querySelector("a.headerlink")).visibility,
  getComputedStyle(document.querySelector(".highlight .k")).color].join(" | ")'
sphinx_search='(() => {
  const summary = document.querySelector("#search-results .search-summary");
  if (!summary || !summary.textContent.startsWith("Search finished")) return "";
  return [summary.textContent,
    ...[...document.querySelectorAll("#search-results li > a")].map((a) => a.getAttribute("href"))].join(" | ");
})()'
sphinx_highlighted='[...document.querySelectorAll("span.highlighted")].map(
  (span) => span.textContent + " " + getComputedStyle(span).backgroundColor).join(" | ")'
mkdocs_home='(() => {
  const font = [...document.fonts].filter((face) => face.family.includes("FontAwesome")).map((face) => face.status);
  const table = document.querySelector("div[role=main] table");
  if (font.join() !== "loaded" || !table.className) return "";
  return [document.title, table.className, getComputedStyle(document.querySelector(".navbar")).display,
    "FontAwesome " + font].join(" | ");
})()'
mkdocs_search='(() => {
  const links = [...document.querySelectorAll("#mkdocs-search-results a")].map(
    (a) => a.getAttribute("href").split("#")[0]);
  if (links.length === 0) return "";
  const shown = document.getElementById("mkdocs_search_modal").classList.contains("show");
  return [shown ? "search box shown" : "search box hidden", ...[...new Set(links)].sort()].join(" | ");
})()'
mkdocs_page='[location.pathname.split("/").slice(2).join("/"), document.title,
  getComputedStyle(document.querySelector(".navbar")).display].join(" | ")'

"$probe" "$work/profile" \
  "${sphinx}index.html" "$sphinx_home" \
  --shot "$output/sphinx-search.png" "${sphinx}search.html?q=barnacle" "$sphinx_search" \
  "${sphinx}tides.html" "$sphinx_highlighted" \
  "${sphinx}search.html?q=lanterns" "$sphinx_search" \
  "${mkdocs}index.html" "$mkdocs_home" \
  --shot "$output/mkdocs-search.png" "${mkdocs}index.html?q=barnacle" "$mkdocs_search" \
  "${mkdocs}lantern%20room" "$mkdocs_page" \
  >"$work/seen.txt" 2>"$work/problems.txt" || fail "in the pages: $(cat "$work/problems.txt" "$work/seen.txt")"

# What each page gave, in the order asked; a '*' stands for what the builder's version decides.
expected=(
  "Harbour Handbook — Harbour Handbook documentation | block | Georgia, serif | hidden | rgb(0, 68, 97)"
  "Search finished, found 2 page(s) matching the search query. | moorings.html | tides.html"
  "barnacle rgb(251, 229, 78)"
  "Search finished, found * page(s) matching the search query. | lanterns.html*"
  "Harbour Handbook | table table-striped table-hover | flex | FontAwesome loaded"
  "search box shown | ./lantern%20room/ | ./moorings/"
  "lantern%20room/ | Lantern room - Harbour Handbook | flex"
)
mapfile -t seen <"$work/seen.txt"
for i in "${!expected[@]}"; do
  # shellcheck disable=SC2254 # the expected text is a pattern
  case "${seen[i]:-}" in
    ${expected[i]}) ;;
    *) fail "page $((i + 1)): expected '${expected[i]}', saw '${seen[i]:-}'" ;;
  esac
done

# stop SERVER SITE: SIGTERM stops the server cleanly.
stop() {
  local code=0
  kill -TERM "$1"
  wait "$1" || code=$?
  [ "$code" = 0 ] || fail "the server of $2 ended with $code after SIGTERM"
  grep -q '^Stopped\.$' "$2.served" || fail "no clean stop for $2: $(cat "$2.served")"
}
stop "$sphinx_server" "$work/sphinx"
stop "$mkdocs_server" "$work/mkdocs"
servers=()

# leafbook view: the address it prints goes to the desktop's opener, here a stand-in that records
# it and hands it to headless Chromium, which must show the home page after its scripts ran.
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s\\n' "\$1" >"$work/opened.txt"
"$probe" "$work/view-profile" "\$1" \
  'document.title + " | " + getComputedStyle(document.getElementById("searchbox")).display' >"$work/viewed.txt" 2>&1
echo "\$?" >"$work/view-done"
SCRIPT
chmod +x "$work/bin/xdg-open"
PATH="$work/bin:$PATH" XDG_STATE_HOME="$work/state" "$leafbook" view "$work/sphinx.exe" >"$work/view.served" 2>&1 &
server=$!
servers=("$server")
for _ in $(seq 300); do
  [ -s "$work/view-done" ] && break
  sleep 0.1
done
[ "$(cat "$work/view-done" 2>/dev/null)" = 0 ] ||
  fail "leafbook view: $(cat "$work/view.served" "$work/viewed.txt" 2>/dev/null)"
opened=$(cat "$work/opened.txt")
case "$opened" in http://127.0.0.1:*/index.html) ;; *) fail "leafbook view opened: $opened" ;; esac
[ "$opened" = "$(head -n 1 "$work/view.served")" ] ||
  fail "leafbook view printed another address: $(cat "$work/view.served")"
[ "$(cat "$work/viewed.txt")" = "Harbour Handbook — Harbour Handbook documentation | block" ] ||
  fail "leafbook view's page showed: $(cat "$work/viewed.txt")"
stop "$server" "$work/view"
servers=()
echo "Chromium read the Sphinx and MkDocs books, their search included; screenshots: $output/*-search.png"
