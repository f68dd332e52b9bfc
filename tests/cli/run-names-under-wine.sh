#!/usr/bin/env bash
# leafbook.exe under Wine with names outside the ANSI code page: the tool reads its arguments
# from the system's UTF-16 command line, so a Leafbook named 東京.exe is verified, listed and
# extracted (through its short name), as is one whose name is in the code page (Bücher.exe,
# directly); a folder to create whose name is outside the code page is refused with a message
# naming it; "/?" and "-h" show the help.
#
#   run-names-under-wine.sh <leafbook.exe> <work folder> <wine runner>
set -euo pipefail
# shellcheck source=tests/e2e/wine-test-lib.sh
source "$(dirname "$0")/../e2e/wine-test-lib.sh"
leafbook_exe=$1
work=$(fresh_folder "$2")
wine=$(absolute_path "$3")
# Wine reads the command line that it hands over in the locale's character set.
export LC_ALL=C.UTF-8

echo "=== the sample built under an ASCII name, then renamed"
"$source_dir/scripts/make-example" "$work/root" "" "$(windows_path "$source_dir/examples/site")" >/dev/null
expect_status 0 "build" "$leafbook_exe" build --root "$(windows_path "$work/root")" \
  --output "$(windows_path "$work/book.exe")" "Harbour Walk"
cp "$work/book.exe" "$work/Bücher.exe"
mv "$work/book.exe" "$work/東京.exe"

copies=0
for name in 東京.exe Bücher.exe; do
  echo "=== $name: verify, list, extract"
  copies=$((copies + 1))
  copy=copy-$copies
  expect_status 0 "verify $name" "$leafbook_exe" verify "$name"
  expect_status 0 "list $name" "$leafbook_exe" list "$name"
  grep -q 'Harbour Walk' "$work/out" || fail "list $name shows no product: $(cat "$work/out")"
  mkdir -p "$work/出力"
  # An existing folder outside the code page, and a new one below it whose name is in it.
  expect_status 0 "extract $name" "$leafbook_exe" extract "$name" --to "$(windows_path "$work/出力")\\$copy"
  diff -r "$source_dir/examples/site" "$work/出力/$copy" || fail "the files extracted from $name differ"
  # And the same name given whole, as a full path.
  expect_status 0 "verify $name by its full path" "$leafbook_exe" verify "$(windows_path "$work/$name")"
done

echo "=== a folder to create whose name is outside the code page"
expect_status 1 "extract into a new folder 新しい" "$leafbook_exe" extract 東京.exe --to 新しい
grep -q '^leafbook: cannot use "新しい": it holds characters outside this system'"'"'s code page' "$work/err" ||
  fail "no message naming the folder: $(cat "$work/err")"
[ ! -e "$work/新しい" ] || fail "the folder was made"

echo "=== /? and -h"
for help in '/?' -h; do
  expect_status 0 "leafbook $help" "$leafbook_exe" "$help"
  grep -q '^Usage: leafbook <command>' "$work/out" || fail "leafbook $help shows no help: $(cat "$work/out")"
  expect_status 0 "leafbook verify $help" "$leafbook_exe" verify "$help"
  grep -q '^Usage: leafbook verify' "$work/out" || fail "leafbook verify $help shows no help: $(cat "$work/out")"
done

echo "=== passed"
