#!/bin/sh
# `pawtrail --help` explains every option its usage line names.
#   help.sh PAWTRAIL
set -eu
help=$("$1" --help 2>&1)
missing=""
for option in $(printf '%s\n' "$help" | head -n 1 | grep -o '\[--[a-z-]*' | tr -d '['); do
  printf '%s\n' "$help" | grep -q "^  $option " || missing="$missing $option"
done
[ -z "$missing" ] || { echo "help: not explained:$missing"; exit 1; }
echo "help: every option of the usage line is explained"
