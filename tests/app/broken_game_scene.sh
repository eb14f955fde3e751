#!/bin/sh
# A content error that keeps every level out: a copy of the content whose game scene names a field
# its class lacks, so the scene does not load. The bot's run over a range of levels stops with a
# clear line and exit status 1 instead of waiting for a level for ever.
#   broken_game_scene.sh PAWTRAIL CONTENT_DIR WORK_DIR
. "$(dirname "$0")/common.sh"
edited_content "$2" scenes/Game.json \
  '0,/"type": "Camera", "fields": {/s//"type": "Camera", "fields": {"noSuchField": 1, /' '"noSuchField": 1'

status=0
PAWTRAIL_CONTENT="$dir/content" timeout 60 "$game" --headless --autoplay --levels 0..1 --dt 0.0166 --now 1700000000 \
  --data-dir "$dir/data" >"$dir/run.log" 2>&1 || status=$?
[ "$status" = 124 ] && fail "the run was still waiting after 60 s"
[ "$status" = 1 ] || fail "the run exited with $status, not 1"
grep -q 'Scene Game could not be loaded' "$dir/run.log" || fail "the log does not say the game scene failed to load"
grep -q '^stopped before level 0: no level came in for 60 s' "$dir/run.log" || fail "no line saying the run stopped: $(tail -n 3 "$dir/run.log")"
if grep -q '^summary ' "$dir/run.log"; then fail "a summary was printed for a range not played"; fi
echo "$test_name: $(grep '^stopped' "$dir/run.log")"
