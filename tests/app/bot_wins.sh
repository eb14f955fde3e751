#!/bin/sh
# The bot plays a range of levels headless on a fresh data folder, from the first level's start
# through the real loader, popups and yard, and wins every one of them without a problem logged.
#   bot_wins.sh PAWTRAIL A..B DATA_DIR
. "$(dirname "$0")/common.sh"
range=$2
fail() { echo "$test_name: $*"; grep -E '^level |^summary ' "$dir/run.log" || true; exit 1; }
status=0
"$game" --headless --autoplay --levels "$range" --dt 0.0166 --now 1700000000 --data-dir "$dir" >"$dir/run.log" 2>&1 ||
  status=$?
first=${range%%..*}
last=${range##*..}
count=$((last - first + 1))
[ "$status" = 0 ] || fail "the run exited with $status"
[ "$(grep -cE '^level [0-9]+ won [0-9.]+s saved [0-9]+ needed [0-9]+ lost [0-9]+ cookies [0-9]+$' "$dir/run.log")" = "$count" ] ||
  fail "not every level of $range has its won line"
grep -q "^summary levels $range won $count lost 0\$" "$dir/run.log" || fail "no summary line"
if grep -q '^\[error\]\|^\[warning\]' "$dir/run.log"; then fail "the run logged a problem: $(grep '^\[error\]\|^\[warning\]' "$dir/run.log" | head -3)"; fi
echo "$test_name: $(grep '^summary' "$dir/run.log")"
