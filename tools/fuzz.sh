#!/usr/bin/env bash
# Fuzzes the readers of outside data for a given time. Builds the libFuzzer targets of tests/fuzz
# with clang, AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/, then runs every
# target (or the ones named) side by side, each for SECONDS, starting from the committed corpus.
# New inputs go to build-fuzz/corpus/<target>/, crashing inputs to build-fuzz/findings/<target>/;
# a finding worth keeping is copied into tests/fuzz/corpus/<target>/ once it is fixed.
#
#   tools/fuzz.sh 300                          every target, five minutes each
#   tools/fuzz.sh 60 player_data level_file    two targets, a minute each
#   tools/fuzz.sh check                        CI: build, then each committed input once
#
# `check` fuzzes nothing: it is the clang build of the engine, framework and game (warnings are
# errors there too) and one deterministic pass over the corpus under clang's sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(player_data state_file level_file content_file input_script preferences)
configure() {  # build folder, build type
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE="$2" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DPAWTRAIL_FUZZ=ON -DPAWTRAIL_BENCH=OFF >/dev/null
  cmake --build "$1" --target fuzz
}
export ASAN_OPTIONS="detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="use_tls=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
if [ "$seconds" = check ]; then
  # Unoptimised and without debug information: a third of the compile time, the same warnings.
  configure build-fuzz-check None
  for t in "${targets[@]}"; do
    echo "fuzz_$t: $(ls "tests/fuzz/corpus/$t" | wc -l) committed inputs"
    "build-fuzz-check/tests/fuzz/fuzz_$t" "tests/fuzz/corpus/$t"/* >"build-fuzz-check/$t.log" 2>&1 ||
      { cat "build-fuzz-check/$t.log"; exit 1; }
  done
  exit 0
fi
configure build-fuzz RelWithDebInfo
mkdir -p build-fuzz/logs
pids=()
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/findings/$t"
  "build-fuzz/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -dict=tests/fuzz/json.dict -artifact_prefix="build-fuzz/findings/$t/" \
      "build-fuzz/corpus/$t" "tests/fuzz/corpus/$t" >"build-fuzz/logs/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || status=1
done
printf '%-14s %14s %8s %9s\n' target executions corpus findings
for t in "${targets[@]}"; do
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/logs/$t.log" | grep -o '[0-9]*$' || echo "?")
  printf '%-14s %14s %8s %9s\n' "$t" "${runs:-?}" "$(ls "build-fuzz/corpus/$t" | wc -l)" "$(ls "build-fuzz/findings/$t" | wc -l)"
done
[ $status -eq 0 ] || echo "a target stopped on a finding; see build-fuzz/logs/ and build-fuzz/findings/" >&2
exit $status
