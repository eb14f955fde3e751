#!/bin/sh
# A window run timed by the clock (no --dt) records its frame times with its input, so replaying
# the recording headless gives the same log and data files byte for byte.
#   replay_window.sh PAWTRAIL INPUT_SCRIPT DIR
. "$(dirname "$0")/common.sh"
script=$2
mkdir -p "$dir/window" "$dir/headless"

"$game" --frames 100 --now 1700000000 --data-dir "$dir/window" --input "$script" --record "$dir/recording.jsonl" \
  >"$dir/window/log" 2>&1 || fail "the window run exited with $?"
grep -q '^{"frame": 100, "dt": ' "$dir/recording.jsonl" || fail "the frame times were not recorded"
grep -q '"progression_start"' "$dir/window/log" || fail "the window run did not start the level"

"$game" --headless --now 1700000000 --data-dir "$dir/headless" --replay "$dir/recording.jsonl" \
  >"$dir/headless/log" 2>&1 || fail "the replay exited with $?"
# The log's lines (a sanitizer build adds a report of its own about the window's driver at exit);
# they name the data folder, the rest must match.
grep '^\[' "$dir/window/log" | sed "s#$dir/window#DATA#g" >"$dir/window.log"
grep '^\[' "$dir/headless/log" | sed "s#$dir/headless#DATA#g" >"$dir/headless.log"
cmp "$dir/window.log" "$dir/headless.log" || fail "the replay logged otherwise"
for f in $(cd "$dir/window" && ls | grep -v '^log$'); do
  cmp "$dir/window/$f" "$dir/headless/$f" || fail "$f differs between the window run and its replay"
done
echo "replay_window: the window run timed by the clock and its headless replay match"
