#!/usr/bin/env bash
# leafbook.exe under Wine with names outside the ANSI code page: the tool reads its arguments
# from the system's UTF-16 command line, so a Leafbook named 東京.exe is verified, listed and
# extracted (through its short name), as is one whose name is in the code page (Bücher.exe,
# directly); a folder to create whose name is outside the code page is refused with a message
# naming it; "/?" and "-h" show the help.
#
#   run-names-under-wine.sh <leafbook.exe> <work folder> <wine runner>
set -euo pipefail
leafbook_exe=$1
work=$2
wine=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
: "${WINEPREFIX:=$HOME/.wine-vellora}"
export WINEPREFIX WINEDEBUG="${WINEDEBUG:--all}"
# Wine reads the command line that it hands over in the locale's character set.
export LC_ALL=C.UTF-8

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Runs the tool in the work folder; its standard output and error in files, its exit code.
leafbook() {
  local status=0
  (cd "$work" && timeout 120 "$wine" "$leafbook_exe" "$@" </dev/null >"$work/out.txt" 2>"$work/err.txt") || status=$?
  tr -d '\r' <"$work/out.txt" >"$work/out" && tr -d '\r' <"$work/err.txt" >"$work/err"
  return "$status"
}
expect_status() {
  local expected=$1 what=$2 status=0
  shift 2
  leafbook "$@" || status=$?
  [ "$status" = "$expected" ] || fail "$what: exit code $status, not $expected (out: $(cat "$work/out"); err: $(cat "$work/err"))"
}

echo "=== the sample built under an ASCII name, then renamed"
"$source_dir/scripts/make-example" "$work/root" "" "$(windows_path "$source_dir/examples/site")" >/dev/null
expect_status 0 "build" build --root "$(windows_path "$work/root")" --output "$(windows_path "$work/book.exe")" \
  "Harbour Walk"
cp "$work/book.exe" "$work/Bücher.exe"
mv "$work/book.exe" "$work/東京.exe"

copies=0
for name in 東京.exe Bücher.exe; do
  echo "=== $name: verify, list, extract"
  copies=$((copies + 1))
  copy=copy-$copies
  expect_status 0 "verify $name" verify "$name"
  expect_status 0 "list $name" list "$name"
  grep -q 'Harbour Walk' "$work/out" || fail "list $name shows no product: $(cat "$work/out")"
  mkdir -p "$work/出力"
  # An existing folder outside the code page, and a new one below it whose name is in it.
  expect_status 0 "extract $name" extract "$name" --to "$(windows_path "$work/出力")\\$copy"
  diff -r "$source_dir/examples/site" "$work/出力/$copy" || fail "the files extracted from $name differ"
  # And the same name given whole, as a full path.
  expect_status 0 "verify $name by its full path" verify "$(windows_path "$work/$name")"
done

echo "=== a folder to create whose name is outside the code page"
expect_status 1 "extract into a new folder 新しい" extract 東京.exe --to 新しい
grep -q '^leafbook: cannot use "新しい": it holds characters outside this system'"'"'s code page' "$work/err" ||
  fail "no message naming the folder: $(cat "$work/err")"
[ ! -e "$work/新しい" ] || fail "the folder was made"

echo "=== /? and -h"
for help in '/?' -h; do
  expect_status 0 "leafbook $help" "$help"
  grep -q '^Usage: leafbook <command>' "$work/out" || fail "leafbook $help shows no help: $(cat "$work/out")"
  expect_status 0 "leafbook verify $help" verify "$help"
  grep -q '^Usage: leafbook verify' "$work/out" || fail "leafbook verify $help shows no help: $(cat "$work/out")"
done

echo "=== passed"
