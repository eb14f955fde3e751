#!/usr/bin/env bash
# Builds everything (game, tests, benchmarks) and runs every test.
# With SANITIZE=1 the build uses AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
# The ordinary build is Release, the sanitizer build Debug: between them CI compiles at the
# highest and the lowest optimisation level, where optimisation-dependent warnings differ most.
dir=build; type=Release; extra=()
if [ "${SANITIZE:-0}" = 1 ]; then
  dir=build-asan; type=Debug; extra=(-DPAWTRAIL_SANITIZE=ON -DPAWTRAIL_BENCH=OFF)
  # The leak checker's scan of thread-local storage can crash inside Mesa's driver threads
  # (seen with GCC 12's runtime); leaks are still found through the heap and the stacks.
  export LSAN_OPTIONS="use_tls=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=$type -DPAWTRAIL_BULLET="$(tools/bullet.sh)" "${extra[@]}" >/dev/null
cmake --build "$dir"
# Tests that open a window need a display; Xvfb gives them one on a machine without.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
fi
exec ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
