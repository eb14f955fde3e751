#!/bin/sh
# A bot run, recorded, replays without the bot to the same result: the same level lines, log,
# and byte for byte the same player data, preferences and analytics.
#   bot_replay.sh PAWTRAIL A..B WORK_DIR
. "$(dirname "$0")/common.sh"
range=$2
mkdir -p "$dir/played" "$dir/replayed" "$dir/again"
common="--headless --levels $range --dt 0.0166 --now 1700000000 --seed 7"
# shellcheck disable=SC2086
"$game" $common --autoplay --data-dir "$dir/played" --record "$dir/run.jsonl" >"$dir/played.log" 2>&1 ||
  fail "the bot's run exited with $?"
# shellcheck disable=SC2086
"$game" $common --data-dir "$dir/replayed" --replay "$dir/run.jsonl" >"$dir/replayed.log" 2>&1 ||
  fail "the replay exited with $?"
grep -E '^level |^summary ' "$dir/played.log" >"$dir/played.lines"
grep -E '^level |^summary ' "$dir/replayed.log" >"$dir/replayed.lines"
[ -s "$dir/played.lines" ] || fail "the bot's run reported nothing"
cmp -s "$dir/played.lines" "$dir/replayed.lines" || fail "the replay reported otherwise: $(cat "$dir/replayed.lines")"
for f in player_data.json analytics.jsonl preferences.json; do
  cmp -s "$dir/played/$f" "$dir/replayed/$f" || fail "$f differs after the replay"
done
# The whole log too, once the data folder's name is the same: the game cannot tell the bot's
# touches from the recording's.
sed "s#$dir/played#DATA#g" "$dir/played.log" >"$dir/played.all"
sed "s#$dir/replayed#DATA#g" "$dir/replayed.log" >"$dir/replayed.all"
cmp -s "$dir/played.all" "$dir/replayed.all" || fail "the replay logged otherwise: $(diff "$dir/played.all" "$dir/replayed.all" | head -n 5)"
# A replay records what it played, so its recording is the bot's.
# shellcheck disable=SC2086
"$game" $common --data-dir "$dir/again" --replay "$dir/run.jsonl" --record "$dir/again.jsonl" >/dev/null 2>&1 ||
  fail "the second replay exited with $?"
cmp -s "$dir/run.jsonl" "$dir/again.jsonl" || fail "the replay recorded other input than the bot gave"
[ "$(tail -n 1 "$dir/run.jsonl" | grep -c '"quit": true')" = 1 ] || fail "the recording does not end where the run stopped"
echo "$test_name: $(tail -n 1 "$dir/replayed.lines"), replayed alike"
