#!/bin/sh
# The whole way from level to level, replayed through an input script on the real game: the start
# menu, level 0 won with the debug key W, the win popup, the yard with its toy lesson, level 1;
# then a second start on the same data folder begins at level 1 with the saved dogs kept.
#   level_loop.sh PAWTRAIL INPUT_SCRIPT DATA_DIR
. "$(dirname "$0")/common.sh"
script=$2

"$game" --headless --frames 1020 --dt 0.0166 --now 1700000000 --data-dir "$dir" --input "$script" >"$dir/run1.log" 2>&1 ||
  fail "first run exited with $?"
grep -q '"progression_start","labels":\["[^"]*","0000"\]' "$dir/run1.log" || fail "level 0 did not start"
grep -q '"progression_complete","labels":\["[^"]*","0000"\]' "$dir/run1.log" || fail "level 0 was not won"
grep -q '"labels":\["Meta_Time"\]' "$dir/run1.log" || fail "the yard was not visited"
[ "$(grep -c '"progression_start","labels":\["[^"]*","0001"\]' "$dir/run1.log")" = 1 ] || fail "level 1 did not start exactly once"
grep -q '"CurrentLevel": 1' "$dir/preferences.json" || fail "the level reached was not stored"
grep -q '"savedDogs":\[{"breed":0' "$dir/player_data.json" || fail "the saved dogs were not stored"
grep -q '"metaUpdateTimestamp":17000000' "$dir/player_data.json" || fail "the yard's clock was not stored"
if grep -q '^\[error\]\|^\[warning\]' "$dir/run1.log"; then fail "the first run logged a problem"; fi
cp "$dir/player_data.json" "$dir/after1.json"

# Start again: the start menu's button plays level 1, and the yard kept its dogs.
printf '%s\n' '{"time": 0.5, "mouse": 0, "down": true, "x": 270, "y": 224}' \
  '{"time": 0.6, "mouse": 0, "down": false, "x": 270, "y": 224}' >"$dir/start.jsonl"
"$game" --headless --frames 120 --dt 0.0166 --now 1700000100 --data-dir "$dir" --input "$dir/start.jsonl" >"$dir/run2.log" 2>&1 ||
  fail "second run exited with $?"
grep -q '"progression_start","labels":\["[^"]*","0001"\]' "$dir/run2.log" || fail "the second run did not go on at level 1"
cmp -s "$dir/player_data.json" "$dir/after1.json" || fail "the player data changed on a plain start"
echo "level_loop: level 0 won, the yard visited, level 1 played and kept across a restart"
