#!/bin/sh
# A bot run, recorded, replays without the bot to the same result: the same level lines, and
# byte for byte the same player data and analytics.
#   bot_replay.sh PAWTRAIL A..B WORK_DIR
set -eu
game=$1
range=$2
dir=$3
rm -rf "$dir"
mkdir -p "$dir/played" "$dir/replayed"
fail() { echo "bot_replay: $*"; exit 1; }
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
for f in player_data.json analytics.jsonl; do
  cmp -s "$dir/played/$f" "$dir/replayed/$f" || fail "$f differs after the replay"
done
echo "bot_replay: $(tail -n 1 "$dir/replayed.lines"), replayed alike"
