#!/usr/bin/env bash
# The viewer stub's benchmark (prints figures, checks nothing):
#   - the size of extractor.sys for 32-bit (the release) and 64-bit Windows;
#   - under wine64 (x86_64 build), for a small book and generated books of 20 MB and 200 MB
#     (a small first page, then 10 MB entries of random bytes, stored as they compress): the
#     time from the program's start until its window appears and until the browser control
#     asks for the first page, and the program's peak memory (resident set of the Wine process,
#     which includes Wine's own libraries: compare the books with one another).
# Goals: the first page asked for within 1 s of the window appearing whatever the book's size,
# and memory below 8 MB plus the largest entry, never the whole book.
#   bench/viewer-bench.sh [RUNS]      (default 3 runs per book, after one warm-up run)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}

cmake --preset native >/dev/null
cmake --build --preset native -j2 --target make_test_book >/dev/null
for preset in win32 win64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j2 --target extractor >/dev/null
done
cmake --build --preset win64 -j2 --target driver viewer_win32_test >/dev/null
make_book=build/native/tests/viewer/make_test_book

# size <file>: its bytes against the 32-bit stub's budget (104 KiB) and aim (64 KiB)
stub_size() { awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%d bytes (%.1f KiB; budget 104 KiB, aim 64 KiB)", b, b / 1024 }'; }
echo "extractor.sys, 32-bit Windows: $(stub_size build/win32/bin/extractor.sys)"
echo "extractor.sys, 64-bit Windows: $(stub_size build/win64/bin/extractor.sys)"

work=$(pwd)/build/viewer-bench
rm -rf "$work"
mkdir -p "$work"
printf '<html><body><h1>First page</h1></body></html>\r\n' >"$work/index.htm"
head -c 10000000 /dev/urandom >"$work/random.bin"

# make_named <name> <number of 10 MB entries>
make_named() {
  local name=$1 count=$2
  local entries=(--entry 'C:\Book\index.htm' "$work/index.htm")
  for index in $(seq "$count"); do entries+=(--entry "C:\\Book\\data\\part$index.bin" "$work/random.bin"); done
  "$make_book" build/win64/bin/extractor.sys "$work/$name.exe" --BrandName Bench --ProductName "$name" \
    --Version 1 --HomePage 'C:\Book\index.htm' "${entries[@]}" >/dev/null
}
echo "Generating the books..."
make_named small 0
make_named 20MB 2
make_named 200MB 20

# shellcheck source=scripts/wine-env.sh
source scripts/wine-env.sh build/win64
trap wine_stop EXIT
wine_start
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# run <name>: prints "<window ms> <first page ms> <peak KiB>"
run() {
  local name=$1 log=$work/$1.log
  rm -f "$log"
  VELLORA_VIEWER_LOG=$(windows_path "$log") "$WINE64" "$work/$name.exe" </dev/null >/dev/null 2>&1 &
  local viewer=$! waited=0
  until tr -d '\r' 2>/dev/null <"$log" | grep -q ' serve ' && tr -d '\r' 2>/dev/null <"$log" | grep -q ' window$'; do
    sleep 0.05
    waited=$((waited + 1))
    [ $waited -lt 1200 ] || { echo "no first page for $name" >&2; exit 1; }
  done
  local pid peak
  pid=$(pgrep -f "$name\\.exe" | head -n 1)
  peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
  timeout 60 "$WINE64" build/win64/bin/driver.exe viewer-close "$name 1" </dev/null >/dev/null 2>&1
  wait "$viewer"
  local window serve
  window=$(tr -d '\r' <"$log" | awk '$2 == "window" { print $1; exit }')
  serve=$(tr -d '\r' <"$log" | awk '$2 == "serve" { print $1; exit }')
  echo "$window $serve $peak"
}

median() { sort -n | awk '{ value[NR] = $1 } END { print value[int((NR + 1) / 2)] }'; }

run small >/dev/null  # warm-up: the first browser control of a Wine session starts slowly
printf '\n%-8s %10s %12s %14s %18s %12s\n' book "file MB" "window ms" "first page ms" "page - window ms" "peak MB"
for name in small 20MB 200MB; do
  results=()
  for _ in $(seq "$runs"); do results+=("$(run "$name")"); done
  window=$(printf '%s\n' "${results[@]}" | awk '{ print $1 }' | median)
  serve=$(printf '%s\n' "${results[@]}" | awk '{ print $2 }' | median)
  gap=$(printf '%s\n' "${results[@]}" | awk '{ print $2 - $1 }' | median)
  peak=$(printf '%s\n' "${results[@]}" | awk '{ print $3 }' | median)
  printf '%-8s %10s %12s %14s %18s %12s\n' "$name" "$(awk -v b="$(stat -c %s "$work/$name.exe")" 'BEGIN { printf "%.1f", b / 1048576 }')" \
    "$window" "$serve" "$gap" "$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')"
done
echo "(medians of $runs runs; times from the program's start, as its request log gives them)"

# The window's thread while a 100 MB incompressible entry expands on the protocol's worker:
# the longest gap between messages handled by a message loop that binds to it as the browser
# control does (the browser control itself has no engine under Wine).
echo
VELLORA_LARGE_ENTRY_MB=100 "$WINE64" build/win64/bin/viewer_win32_test.exe \
  --gtest_filter='*LargeEntryIsServedIntact*' </dev/null 2>/dev/null | tr -d '\r' | grep '^expanding'
