#!/usr/bin/env bash
# Whole-book reading on one and two threads (prints figures; checks only that every --jobs gives
# the same output and files). Two books are made by `leafbook pack` from generated folders in a
# temporary folder, removed at the end:
#   - MB megabytes of incompressible entries (random bytes, 4 MB a file), timed with
#     `leafbook verify` and `leafbook extract` at --jobs 1 and --jobs 2;
#   - 2,000 HTML pages of words (28 MB), timed with the first search, `leafbook search`, at
#     --jobs 1 and --jobs 2.
# Each command runs RUNS times after a warm-up, one and two jobs in turn (1, 2, 1, 2, ...), so that
# a change of the machine's speed touches both alike. Printed per command: each run's wall and
# processor seconds, the processors it kept busy (processor over wall time), the medians, the
# speed-up of two jobs (one job's median wall time over two jobs'), the peak memory, and the
# machine's load before and after.
# Goal: verify at least 1.7 times as fast on two jobs as on one, on a machine with two free cores.
# On a machine that another session keeps busy, Linux shares the processors between sessions
# (autogroups), not threads: a run then gets about one processor however many jobs it has, and
# the processors kept busy show it (about 1.0 at --jobs 2).
#   bench/jobs-bench.sh [MB] [RUNS]      (default 500 MB, 3 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
megabytes=${1:-500}
runs=${2:-3}
cmake --preset native >/dev/null
cmake --build --preset native -j2 --target leafbook >/dev/null
leafbook=$(pwd)/build/native/cli/leafbook
stub=$(pwd)/examples/extractor.sys

work=$(mktemp -d /tmp/jobs-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

echo "machine: $(nproc) processors, load $(cut -d ' ' -f 1-3 /proc/loadavg)"

# The incompressible book: 4 MB files of random bytes.
mkdir -p "$work/random"
echo '<!DOCTYPE html><title>Random</title><p>Incompressible entries.</p>' >"$work/random/index.htm"
for ((n = 0; n < megabytes / 4; n++)); do
  head -c $((4 << 20)) /dev/urandom >"$work/random/part$(printf %04d "$n").bin"
done
"$leafbook" pack "$work/random" --output "$work/random.exe" --stub "$stub" --name Random >/dev/null 2>&1

# The pages: 2,000 HTML pages of 14 KB of words from a vocabulary of 5,000 made-up words.
python3 - "$work/pages" <<'PY'
import os, random, sys
root = sys.argv[1]
rng = random.Random(7)
syllables = "ka lo mi ren sto va bri del qu or tan wes zu fe".split()
words = "the harbour walk old town pier boats and of to".split()
while len(words) < 5000:
    words.append("".join(rng.choice(syllables) for _ in range(rng.randrange(2, 5))))
for n in range(2000):
    folder = os.path.join(root, f"part{n // 100:02}")
    os.makedirs(folder, exist_ok=True)
    html = [f"<!DOCTYPE html><html><head><title>Page {n} {words[10 + n % 4990]}</title></head><body><h1>Page {n}</h1>"]
    size = len(html[0])
    while size < 14000:
        text = " ".join(words[min(int(rng.expovariate(0.02)), 4999)] for _ in range(40))
        html.append(f"<p class=\"text\">{text} caf&eacute;</p>\n")
        size += len(html[-1])
    with open(os.path.join(folder, f"page{n:04}.htm"), "w") as page:
        page.write("".join(html) + "</body></html>\n")
with open(os.path.join(root, "index.htm"), "w") as index:
    index.write("<!DOCTYPE html><title>Pages</title><p>Pages of words.</p>\n")
PY
"$leafbook" pack "$work/pages" --output "$work/pages.exe" --stub "$stub" --name Pages >/dev/null 2>&1
echo "books: $(du -m "$work/random.exe" | cut -f 1) MB of random entries, $(du -m "$work/pages.exe" | cut -f 1) MB of pages"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Times "$@ --jobs N" at N = 1 and 2, in turn; before each run the folder `clear` (when not
# empty) is removed, untimed. The output of every run must be the same.
compare() {
  local label=$1 clear=$2
  shift 2
  local run jobs
  for ((run = 0; run <= runs; run++)); do
    for jobs in 1 2; do
      [ -z "$clear" ] || rm -rf "$clear"
      /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" --jobs "$jobs" >"$work/out$jobs" 2>&1
      cmp -s "$work/out$jobs" "$work/out1" || { echo "FAILED: $label gives other output at --jobs $jobs"; exit 1; }
      [ "$run" -gt 0 ] && cat "$work/time" >>"$work/times$jobs"  # run 0 warms up
    done
  done
  printf '%s\n' "$label"
  for jobs in 1 2; do
    printf '  --jobs %s: wall %s s, processor %s s, %s processors busy (runs: wall %s), peak %s MB\n' "$jobs" \
      "$(cut -d ' ' -f 1 "$work/times$jobs" | median)" \
      "$(awk '{ print $2 + $3 }' "$work/times$jobs" | median)" \
      "$(awk '{ printf "%.2f\n", ($2 + $3) / $1 }' "$work/times$jobs" | median)" \
      "$(cut -d ' ' -f 1 "$work/times$jobs" | tr '\n' ' ' | sed 's/ $//')" \
      $(($(cut -d ' ' -f 4 "$work/times$jobs" | sort -n | tail -n 1) / 1024))
  done
  awk -v one="$(cut -d ' ' -f 1 "$work/times1" | median)" -v two="$(cut -d ' ' -f 1 "$work/times2" | median)" \
    'BEGIN { printf "  two jobs: %.2f times as fast\n", one / two }'
  rm -f "$work/times1" "$work/times2"
}

compare "verify, $megabytes MB of incompressible entries" "" "$leafbook" verify "$work/random.exe"
compare "extract, $megabytes MB of incompressible entries" "$work/to" \
  "$leafbook" extract "$work/random.exe" --to "$work/to"
cmp -s "$work/random/part0000.bin" "$work/to/part0000.bin" || { echo "FAILED: extracted file differs"; exit 1; }
rm -rf "$work/to" "$work/random"
compare "first search, 2,000 pages of HTML" "" "$leafbook" search "$work/pages.exe" harbour
echo "load after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
