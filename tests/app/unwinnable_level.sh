#!/bin/sh
# A course made unwinnable on purpose: a copy of the content whose tuning asks for one and a half
# times the dogs on the course. The bot's run reports level 0 lost, with the reason, and exits 1.
#   unwinnable_level.sh PAWTRAIL CONTENT_DIR WORK_DIR
. "$(dirname "$0")/common.sh"
edited_content "$2" Data/GameSettings.json \
  's/"goalSaveDogsRange": \[[0-9]*, [0-9]*\]/"goalSaveDogsRange": [150, 151]/' '"goalSaveDogsRange": \[150, 151\]'

status=0
PAWTRAIL_CONTENT="$dir/content" "$game" --headless --autoplay --levels 0..0 --dt 0.0166 --now 1700000000 \
  --data-dir "$dir/data" >"$dir/run.log" 2>&1 || status=$?
[ "$status" = 1 ] || fail "the run exited with $status, not 1"
grep -Eq '^level 0 lost [0-9.]+s saved 0 needed ([0-9]+) lost 0 cookies [0-9]+ reason: only [0-9]+ dogs on the course, [0-9]+ needed$' "$dir/run.log" ||
  fail "no line reporting level 0 lost with its reason: $(grep '^level' "$dir/run.log" || true)"
grep -q '^summary levels 0..0 won 0 lost 1$' "$dir/run.log" || fail "no summary line"
echo "$test_name: $(grep '^level 0' "$dir/run.log")"
