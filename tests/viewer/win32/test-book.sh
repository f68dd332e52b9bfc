# shellcheck shell=bash
# Sourced, after tests/e2e/wine-test-lib.sh and once $work is set, by the viewer's Wine scripts
# (run-viewer.sh, run-unpack.sh): the small site they pack, its Leafbook in a folder whose path
# has blanks and non-ASCII letters, and the viewer's request log. The caller sets, besides what
# wine-test-lib.sh names,
#   stub       extractor.sys
#   make_book  make_test_book.exe
# shellcheck disable=SC2154 # wine, work, stub and make_book come from the caller
# shellcheck disable=SC2034 # caption and book are the caller's

product='Field Guide'
version='2.1'
caption="$product $version"
about=$'Field Guide, second edition.\r\nWith maps.'
brand_info='Made with Vellora'
# The folder the entries came from on the author's machine.
site='C:\Authoring\Guide'
book_dir="$work/Bücher und Seiten"
book="$book_dir/Field Guide.exe"

# write_test_site: $work/site: an intro, a home page linking to a page below it, which shows a
# picture.
write_test_site() {
  mkdir -p "$work/site/pages"
  printf '<html><body><h1>Welcome</h1></body></html>\r\n' >"$work/site/intro.htm"
  printf '<html><body><a href="pages/route.htm">Route</a></body></html>\r\n' >"$work/site/index.htm"
  printf '<html><body><img src="../splash.bmp"></body></html>\r\n' >"$work/site/pages/route.htm"
  cp "$source_dir/examples/site/images/splash.bmp" "$work/site/splash.bmp"
}

# make_site_book <Leafbook> [--<HeaderField> <text>]...: the site's Leafbook with the texts above
# and the header fields given; prints make_test_book's "<entry path> <hash>" lines. It is written
# in the work folder, then moved to <Leafbook>.
make_site_book() {
  local output=$1
  shift
  mkdir -p "$(dirname "$output")"
  timeout 60 "$wine" "$make_book" "$(windows_path "$stub")" "$(windows_path "$work/book.exe")" \
    --BrandName Vellora --BrandInfo "$brand_info" --ProductName "$product" --Version "$version" \
    --IntroPage "$site\\intro.htm" --HomePage "$site\\index.htm" --about "$about" "$@" \
    --entry "$site\\intro.htm" "$(windows_path "$work/site/intro.htm")" \
    --entry "$site\\index.htm" "$(windows_path "$work/site/index.htm")" \
    --entry "$site\\pages\\route.htm" "$(windows_path "$work/site/pages/route.htm")" \
    --entry "$site\\splash.bmp" "$(windows_path "$work/site/splash.bmp")" </dev/null &&
    mv "$work/book.exe" "$output"
}

# log_requests: the viewers started from now on write their request log to $log.
log_requests() {
  log=$work/requests.log
  VELLORA_VIEWER_LOG=$(windows_path "$log")
  export VELLORA_VIEWER_LOG
}
