#!/usr/bin/env bash
# Builds the game and starts it. Extra arguments go to the game (for example --headless --frames 300).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAWTRAIL_BULLET="$(tools/bullet.sh)" >/dev/null
cmake --build build --target pawtrail
if [ $# -gt 0 ]; then exec build/app/pawtrail "$@"; fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running headless for 300 frames."
  exec build/app/pawtrail --headless --frames 300
fi
exec build/app/pawtrail
