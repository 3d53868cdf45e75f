#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the unit and GL tests there; any report fails the run.
# Left out: the end-to-end tests, which drive the real binary with timed key
# presses; the soak, which runs for minutes and checks resident memory that the
# sanitizer's own bookkeeping grows; and the benchmark, which only measures (and
# replaces operator new, which does not mix with the sanitizer's own).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sanitizers/common.sh
if [ "${1:-}" != "--run-only" ]; then
  bash scripts/install-deps.sh
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAINLAP_SANITIZE=ON \
    -DCMAKE_CXX_FLAGS="-fno-sanitize-recover=all" -DCMAKE_C_FLAGS="-fno-sanitize-recover=all" >/dev/null
  build_in_turn build-asan -j"$(nproc)"
  if [ -z "${DISPLAY:-}" ]; then
    # -noreset: Xvfb otherwise restarts whenever its last client leaves, and a test
    # connecting just then lands on SDL's display-less fallback, where GLEW fails.
    exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$0" --run-only
  fi
fi

export_sanitizer_options
cd build-asan
ctest --output-on-failure -j2 --timeout 1800 -E '^(e2e|soak|bench)\.'
