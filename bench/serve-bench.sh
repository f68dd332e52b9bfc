#!/usr/bin/env bash
# The loopback server's load benchmark (prints figures; checks that every answer came whole):
# a generated book of 200 small pages and 40 pictures is served by `leafbook serve`, expanded
# from the book, and the same files unpacked by `leafbook extract` are served by
# `python3 -m http.server`, the reference a reader would otherwise reach for. Before the load,
# every file is read once from both servers and compared with the original byte for byte. Then
# wrk (loopback only, 2 threads, 32 connections, bounded in time) asks for the small pages,
# then for pages and pictures mixed, then for the small page while a film larger than the cache
# (so expanded anew for each request, on the server's worker thread) is fetched again and
# again; printed: requests per second, the slowest answer, the answers that were not 200 or
# failed, and the server's peak memory.
# Goal: at least 5 times the reference's requests per second on small pages.
#   bench/serve-bench.sh [SECONDS]      (default 5 seconds per run)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
for tool in wrk curl python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps installs it"; exit 1; }
done
cmake --preset native >/dev/null
cmake --build --preset native -j2 --target leafbook make_test_book >/dev/null
leafbook=$(pwd)/build/native/cli/leafbook
make_book=$(pwd)/build/native/tests/viewer/make_test_book

work=$(pwd)/build/serve-bench
rm -rf "$work"
mkdir -p "$work/site/pages" "$work/site/images"
ours="" reference=""
cleanup() {
  for pid in $ours $reference; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

# The site: pages of about 3 KB of text, pictures of 20 to 60 KB that compress a little.
python3 - "$work/site" <<'PY'
import os, random, sys
site = sys.argv[1]
rng = random.Random(7)
words = "harbour quay lighthouse walk tide boat market bridge garden tower old town ferry".split()
for n in range(200):
    text = " ".join(rng.choice(words) for _ in range(450))
    with open(os.path.join(site, "pages", f"page{n:03}.htm"), "w") as page:
        page.write(f"<!DOCTYPE html><html><head><title>Page {n}</title></head><body><h1>Page {n}</h1>"
                   f"<p>{text}</p><img src=\"../images/picture{n % 40:02}.bmp\"></body></html>\n")
for n in range(40):
    size = rng.randrange(20000, 60000)
    with open(os.path.join(site, "images", f"picture{n:02}.bmp"), "wb") as picture:
        picture.write(bytes((i * 7 + rng.randrange(4)) & 0xFF for i in range(size)))
PY
(cd "$work/site" && find . -type f | sed 's|^\./||' | sort) >"$work/files.txt"
entries=()
while IFS= read -r file; do entries+=(--entry "C:\\Site\\${file//\//\\}" "$work/site/$file"); done <"$work/files.txt"
# The film: 80 MB that do not compress, more than the server's cache keeps.
mkdir -p "$work/film"
head -c 80000000 /dev/urandom >"$work/film/film.bin"
"$make_book" examples/extractor.sys "$work/book.exe" --ProductName "Load test" \
  --HomePage 'C:\Site\pages\page000.htm' "${entries[@]}" --entry 'C:\Site\film.bin' "$work/film/film.bin" >/dev/null
"$leafbook" extract "$work/book.exe" --to "$work/unpacked" >/dev/null

"$leafbook" serve "$work/book.exe" >"$work/served.txt" 2>&1 &
ours=$!
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/unpacked" >"$work/reference.txt" 2>/dev/null &
reference=$!
for _ in $(seq 100); do
  [ -s "$work/served.txt" ] && grep -q 'port' "$work/reference.txt" && break
  sleep 0.1
done
home=$(head -n 1 "$work/served.txt")
ours_root=${home%pages/page000.htm}
reference_root="http://127.0.0.1:$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/reference.txt" | head -n 1)/"

# Every file from both servers, byte for byte.
while IFS= read -r file; do
  for root in "$ours_root" "$reference_root"; do
    curl -sf "$root$file" -o "$work/fetched" || { echo "FAILED: $root$file"; exit 1; }
    cmp -s "$work/fetched" "$work/site/$file" || { echo "FAILED: $root$file differs"; exit 1; }
  done
done <"$work/files.txt"
echo "Every one of $(wc -l <"$work/files.txt") files read whole from both servers."

# The mixed run asks for each of the paths given after "--" in turn.
cat >"$work/mixed.lua" <<'LUA'
local paths, next = {}, 0
function init(args) for _, path in ipairs(args) do paths[#paths + 1] = path end end
function request()
  next = next % #paths + 1
  return wrk.format("GET", paths[next])
end
LUA
mapfile -t files <"$work/files.txt"

# load NAME ROOT [mixed]: one wrk run, its figures on one line.
load() {
  local name=$1 root=$2 mixed=${3:-}
  local path=${root#http://*/}
  local args=(-t2 -c32 -d"${seconds}s" --latency)
  local out
  if [ -n "$mixed" ]; then
    out=$(wrk "${args[@]}" -s "$work/mixed.lua" "$root" -- "${files[@]/#//$path}")
  else
    out=$(wrk "${args[@]}" "${root}pages/page001.htm")
  fi
  local rate max errors bad
  rate=$(awk '/^Requests\/sec:/ { print $2 }' <<<"$out")
  max=$(awk '/^ +Latency/ { print $4 }' <<<"$out")
  errors=$(awk '/Socket errors:/ { sub(/.*Socket errors: /, ""); print }' <<<"$out")
  bad=$(awk '/Non-2xx or 3xx responses:/ { print $NF }' <<<"$out")
  printf '  %-44s %10s requests/s   slowest %8s   non-200 %s   socket errors: %s\n' "$name" "$rate" "$max" \
    "${bad:-0}" "${errors:-none}"
  printf '%s\n' "$rate" >"$work/rate-$name"
}

echo "wrk, 2 threads, 32 connections, ${seconds} s each (loopback):"
load "leafbook serve, small page" "$ours_root"
load "python3 -m http.server, small page" "$reference_root"
load "leafbook serve, pages and pictures" "$ours_root" mixed
load "python3 -m http.server, pages and pictures" "$reference_root" mixed
# The film fetched over and over beside the load; its first answer is checked whole.
if ! curl -sf "${ours_root}film.bin" -o "$work/fetched" || ! cmp -s "$work/fetched" "$work/film/film.bin"; then
  echo "FAILED: the film"
  exit 1
fi
(while true; do curl -sf "${ours_root}film.bin" -o /dev/null || true; done) &
films=$!
load "leafbook serve, small page beside a film" "$ours_root"
kill "$films" 2>/dev/null || true
wait "$films" 2>/dev/null || true
awk -v ours="$(cat "$work/rate-leafbook serve, small page")" \
    -v theirs="$(cat "$work/rate-python3 -m http.server, small page")" \
    'BEGIN { printf "Small pages: %.1f times the reference (goal: 5)\n", ours / theirs }'
echo "leafbook serve's peak memory: $(awk '/VmHWM/ { print $2, $3 }' "/proc/$ours/status") (the book's files: $(du -sh --apparent-size "$work/site" | cut -f1))"
