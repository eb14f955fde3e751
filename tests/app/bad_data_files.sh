#!/bin/sh
# The real game started twice on a data folder of hostile files: each file gives one error line
# naming it, the game runs its frames and exits normally, the bad files are kept aside as they
# were (the second bad player data file beside the first), and the level stored in the good
# entries of the preferences file survives.
#   bad_data_files.sh PAWTRAIL DATA_DIR
. "$(dirname "$0")/common.sh"
brackets() { head -c "$1" /dev/zero | tr '\0' "$2"; }

# The crash of old: a value nested 60,000 deep, then another key.
{ printf '{"x":'; brackets 60000 '['; brackets 60000 ']'; printf ',"cookies":7}'; } >"$dir/player_data.json"
printf '{"CurrentLevel":2,"Sound":"4","Big":99999999999}' >"$dir/preferences.json"
cp "$dir/player_data.json" "$dir/first.expected"
cp "$dir/preferences.json" "$dir/preferences.expected"

"$game" --headless --frames 200 --dt 0.0166 --data-dir "$dir" >"$dir/run1.log" 2>&1 || fail "first run exited with $?"
grep -q "Pawtrail stopped after 200 frames" "$dir/run1.log" || fail "the first run did not play its frames"
[ "$(grep -c '^\[error\]' "$dir/run1.log")" = 2 ] || fail "the first run did not give exactly two error lines"
grep -q "^\[error\] PlayerData: $dir/player_data.json is not valid player data (malformed JSON: nested deeper" "$dir/run1.log" ||
  fail "no error line for player_data.json"
grep -q "^\[error\] Preferences: $dir/preferences.json has entries that are not 32-bit integers" "$dir/run1.log" ||
  fail "no error line for preferences.json"
cmp -s "$dir/player_data.json.bad" "$dir/first.expected" || fail "player_data.json was not kept aside as it was"
cmp -s "$dir/preferences.json.bad" "$dir/preferences.expected" || fail "preferences.json was not kept aside as it was"
grep -q '"CurrentLevel": 2' "$dir/preferences.json" || fail "the stored level was lost"

# A second bad player data file does not replace the first one kept aside.
printf '{"cookies":1e400}' >"$dir/player_data.json"
"$game" --headless --frames 10 --dt 0.0166 --data-dir "$dir" >"$dir/run2.log" 2>&1 || fail "second run exited with $?"
[ "$(grep -c '^\[error\]' "$dir/run2.log")" = 1 ] || fail "the second run did not give exactly one error line"
cmp -s "$dir/player_data.json.bad" "$dir/first.expected" || fail "the first bad file was replaced"
[ "$(cat "$dir/player_data.json.bad.2")" = '{"cookies":1e400}' ] || fail "the second bad file was not kept"
echo "bad_data_files: both runs went on, every bad file reported once and kept"
