#!/usr/bin/env bash
# Builds the Debian package of the game from the ordinary (Release) build in build/:
# build/package/pawtrail_<version>_<architecture>.deb. Install it with
#   sudo apt-get install ./build/package/pawtrail_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAWTRAIL_BULLET="$(tools/bullet.sh)" >/dev/null
cmake --build build
rm -f build/package/pawtrail_*.deb
cpack --config build/CPackConfig.cmake -B build/package
