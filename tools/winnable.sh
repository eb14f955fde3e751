#!/usr/bin/env bash
# Plays a range of levels with the bot, headless, split over all cores, and prints the levels it
# could not win with their reasons:
#   tools/winnable.sh            levels 0..999
#   tools/winnable.sh 0..19      a range
# Each slice is its own process on its own data folder, starting at its first level. Exit status
# 1 when any level was lost (or a slice did not finish), 0 when all were won.
# PAWTRAIL names the game to run (default: build/app/pawtrail, brought up to date first); JOBS the
# number of slices.
set -euo pipefail
cd "$(dirname "$0")/.."
range=${1:-0..999}
if ! [[ $range =~ ^([0-9]+)\.\.([0-9]+)$ ]] || ((BASH_REMATCH[2] < BASH_REMATCH[1])); then
  echo "usage: tools/winnable.sh [A..B]  (0 <= A <= B)" >&2
  exit 2
fi
first=${BASH_REMATCH[1]} last=${BASH_REMATCH[2]}
game=${PAWTRAIL:-build/app/pawtrail}
# A binary older than the sources would play yesterday's game.
if [ -z "${PAWTRAIL:-}" ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAWTRAIL_BULLET="$(tools/bullet.sh)" >/dev/null
  cmake --build build --target pawtrail >/dev/null
fi
count=$((last - first + 1))
jobs=${JOBS:-$(nproc)}
((jobs > count)) && jobs=$count
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Contiguous slices, the first ones a level longer when the range does not divide evenly.
pids=()
from=$first
for ((j = 0; j < jobs; j++)); do
  size=$((count / jobs + (j < count % jobs ? 1 : 0)))
  to=$((from + size - 1))
  mkdir -p "$work/$j"
  "$game" --headless --autoplay --levels "$from..$to" --dt 0.0166 --now 1700000000 --data-dir "$work/$j/data" \
    >"$work/$j/out" 2>"$work/$j/err" &
  pids+=($!)
  echo "$from $to" >"$work/$j/range"
  from=$((to + 1))
done

status=0
for ((j = 0; j < jobs; j++)); do
  wait "${pids[$j]}" || true
  read -r from to <"$work/$j/range"
  if ! grep -q '^summary ' "$work/$j/out"; then
    echo "levels $from..$to: the run stopped before its end" >&2
    tail -n 5 "$work/$j/err" "$work/$j/out" >&2 || true
    status=1
  fi
done

cat "$work"/*/out | grep -E '^level [0-9]+ ' | sort -n -k2 >"$work/levels"
won=$(grep -cE '^level [0-9]+ won ' "$work/levels" || true)
lost=$(grep -cE '^level [0-9]+ lost ' "$work/levels" || true)
grep -E '^level [0-9]+ lost ' "$work/levels" || true
# Every level of the range has its line; one without is a failure too.
for ((n = first; n <= last; n++)); do
  grep -qE "^level $n (won|lost) " "$work/levels" || { echo "level $n: no result line"; status=1; }
done
echo "winnable levels $first..$last won $won lost $lost"
if ((lost > 0 || won != count)); then status=1; fi
exit $status
