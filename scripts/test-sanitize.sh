#!/usr/bin/env bash
# Builds every unit and GL test with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-checked/ (with clang; see scripts/sanitizers/common.sh) and runs
# them there; any report fails the run.
# Left out: the end-to-end tests, which drive the real binary with timed key
# presses, and the soak, which runs for minutes and checks resident memory that
# the sanitizer's own bookkeeping grows.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sanitizers/common.sh
source scripts/compiler-cache.sh
bash scripts/install-deps.sh
configure_checked_build
build_in_turn build-checked -j"$(nproc)" --target rainlap_unit_tests

export_sanitizer_options
cd build-checked
bash ../scripts/with-display.sh ctest --output-on-failure -j"$(nproc)" --timeout 1800 -E '^(e2e|soak)\.'
