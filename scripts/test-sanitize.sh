#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the unit and GL tests there; any report fails the run.
# Left out: the end-to-end tests, which drive the real binary with timed key
# presses, and the soak, which runs for minutes and checks resident memory that
# the sanitizer's own bookkeeping grows.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sanitizers/common.sh
source scripts/compiler-cache.sh
bash scripts/install-deps.sh
# -O1 -g1: the optimisation the sanitizers are made for, and line tables enough
# for their stack traces; it compiles in about half the time of -O2 -g.
# The content is the main build's when it has made it (as CI's test step has):
# the generator is not part of what this build checks.
content=()
if [ -f build/resources/.content-stamp ]; then
  content=(-DRAINLAP_CONTENT_FROM="$(pwd)/build/resources")
fi
generator_for build-asan
cmake -S . -B build-asan "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAINLAP_SANITIZE=ON "${CACHE_LAUNCHER[@]}" "${content[@]}" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS="-fno-sanitize-recover=all" -DCMAKE_C_FLAGS="-fno-sanitize-recover=all" >/dev/null
build_in_turn build-asan -j"$(nproc)" --target rainlap_unit_tests

export_sanitizer_options
cd build-asan
bash ../scripts/with-display.sh ctest --output-on-failure -j"$(nproc)" --timeout 1800 -E '^(e2e|soak)\.'
