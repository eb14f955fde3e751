#!/bin/sh
# Installs the build to a prefix, moves the prefix elsewhere and starts the installed game from a
# third folder, without PAWTRAIL_CONTENT: it must find the content it was installed with.
#   installed_game_runs.sh CMAKE BUILD_DIR WORK_DIR
set -eu
cmake=$1 build=$2 work=$3
rm -rf "$work"
mkdir -p "$work/elsewhere"
"$cmake" --install "$build" --prefix "$work/first" >/dev/null
mv "$work/first" "$work/moved"
for f in bin/pawtrail share/pawtrail/ProjectSettings.json share/pawtrail/scenes/Startup.json \
         share/applications/pawtrail.desktop; do
  [ -e "$work/moved/$f" ] || { echo "not installed: $f"; exit 1; }
done
cd "$work/elsewhere"
exec env -u PAWTRAIL_CONTENT "$work/moved/bin/pawtrail" --headless --frames 60 --dt 0.0166 --data-dir "$work/data"
