#!/bin/sh
# A recorded run replays exactly: the level loop (start menu, level 0, the win popup, the yard,
# level 1) is played from an input script with --record, then the recording is replayed alone on
# a fresh data folder with the same seed, clock and frame time. The log, the player data, the
# preferences and the analytics file must be the same byte for byte, the replay must stop where
# the run stopped, and its own recording must equal the one it played. A replay file with a bad
# line is refused before the run starts.
#   replay.sh PAWTRAIL INPUT_SCRIPT DIR
. "$(dirname "$0")/common.sh"
script=$2
run() {  # run NAME ARGS...: plays in $dir/data, then keeps the data folder as $dir/NAME
  name=$1
  shift
  rm -rf "$dir/data"
  mkdir -p "$dir/data"
  "$game" --headless --dt 0.0166 --now 1700000000 --seed 11 --data-dir "$dir/data" "$@" >"$dir/data/log" 2>&1 ||
    fail "the $name run exited with $?"
  mv "$dir/data" "$dir/$name"
}

run recorded --frames 1020 --input "$script" --record "$dir/recording.jsonl"
grep -q '"progression_start","labels":\["[^"]*","0001"\]' "$dir/recorded/log" || fail "the recorded run did not reach level 1"
[ "$(tail -n 1 "$dir/recording.jsonl")" = '{"frame": 1020, "quit": true}' ] || fail "the recording does not end at frame 1020"

run replayed --replay "$dir/recording.jsonl" --record "$dir/again.jsonl"
for f in log player_data.json preferences.json analytics.jsonl; do
  cmp "$dir/recorded/$f" "$dir/replayed/$f" || fail "$f differs between the run and its replay"
done
cmp "$dir/recording.jsonl" "$dir/again.jsonl" || fail "the replay recorded other input than it played"

# A run stopped by SIGTERM still writes its whole recording, ended where it stopped; one killed
# outright leaves what it had in FILE.partial.
for how in TERM KILL; do
  "$game" --headless --frames 100000000 --dt 0.0166 --data-dir "$dir/$how" --input "$script" \
    --record "$dir/$how.jsonl" >/dev/null 2>&1 &
  pid=$!
  tries=0
  until [ -s "$dir/$how.jsonl.partial" ] || [ $tries -ge 200 ]; do sleep 0.05; tries=$((tries + 1)); done
  kill -$how $pid
  wait $pid || true
done
tail -n 1 "$dir/TERM.jsonl" | grep -q '"quit": true' || fail "a run stopped by SIGTERM left no whole recording"
[ ! -e "$dir/TERM.jsonl.partial" ] || fail "a whole recording left its partial file behind"
[ ! -e "$dir/KILL.jsonl" ] && [ -s "$dir/KILL.jsonl.partial" ] || fail "a killed run left no partial recording"

# Replayed with other options than its run had, it says so (the first line of the recording names them).
"$game" --headless --frames 1 --data-dir "$dir/other" --replay "$dir/recording.jsonl" 2>&1 |
  grep -q 'recorded with "--dt 0.0166 --now 1700000000 --seed 11", this replay runs with ""' ||
  fail "a replay with other options did not warn"

printf '%s\n' '{"frame": 1, "key": "W"}' '{"frame": 2, "touch": 0, "phase": "began"}' >"$dir/bad.jsonl"
mkdir -p "$dir/bad"
status=0
"$game" --headless --data-dir "$dir/bad" --replay "$dir/bad.jsonl" >"$dir/bad.log" 2>&1 || status=$?
[ "$status" = 2 ] || fail "a bad replay file gave exit status $status, not 2"
grep -q 'bad.jsonl, line 2: a touch that begins or moves needs "x" and "y"' "$dir/bad.log" ||
  fail "the error does not name the line and the reason: $(cat "$dir/bad.log")"
if grep -q 'starting' "$dir/bad.log" || [ -n "$(ls "$dir/bad")" ]; then fail "the run started on a bad replay file"; fi
echo "replay: the recorded run and its replay match in log, player data, preferences and analytics"
