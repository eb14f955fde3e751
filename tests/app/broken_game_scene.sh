#!/bin/sh
# A content error that keeps the game out: a copy of the content whose game scene names a field
# its class lacks, so the scene does not load. Every kind of run ends at once with a clear line and
# exit status 1, instead of waiting for a level for ever, showing a blank window or passing for a
# good run.
#   broken_game_scene.sh PAWTRAIL CONTENT_DIR WORK_DIR
. "$(dirname "$0")/common.sh"
edited_content "$2" scenes/Game.json \
  '0,/"type": "Camera", "fields": {/s//"type": "Camera", "fields": {"noSuchField": 1, /' '"noSuchField": 1'

# run NAME ARGS...: runs the game on the broken content; its status is left in $status.
run() {
  name=$1; shift
  status=0
  PAWTRAIL_CONTENT="$dir/content" timeout 60 "$game" "$@" --dt 0.0166 --now 1700000000 \
    --data-dir "$dir/data-$name" >"$dir/$name.log" 2>&1 || status=$?
  [ "$status" = 124 ] && fail "$name: the run was still going after 60 s"
  [ "$status" = 1 ] || fail "$name: the run exited with $status, not 1"
  grep -q 'Scene Game could not be loaded' "$dir/$name.log" || fail "$name: the log does not say the game scene failed to load"
  grep -q '^pawtrail: the game scene could not be loaded' "$dir/$name.log" || fail "$name: no error line: $(tail -n 3 "$dir/$name.log")"
}

run bot --headless --autoplay --levels 0..1
grep -q '^stopped before level 0: the game scene could not be loaded' "$dir/bot.log" || fail "no line saying the run stopped: $(tail -n 3 "$dir/bot.log")"
if grep -q '^summary ' "$dir/bot.log"; then fail "a summary was printed for a range not played"; fi
frames=$(sed -n 's/.*Pawtrail stopped after \([0-9]*\) frames.*/\1/p' "$dir/bot.log")
[ -n "$frames" ] && [ "$frames" -lt 10 ] || fail "the bot's run went on for ${frames:-?} frames after the failure"

# A plain headless run would otherwise run its 300 frames and exit 0.
run plain --headless --frames 300

echo "$test_name: $(grep '^stopped' "$dir/bot.log"); a plain run exits 1 too"
