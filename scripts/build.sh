#!/usr/bin/env bash
# Configures and builds into build/. With no arguments everything (the game, its
# content, the tests and the benchmark); with --game only what the game and its
# installation need (the game, shaders, generated content, icons, manual page,
# menu entry and metainfo), configured without the tests, so that neither
# GoogleTest nor the test tools are needed. Other arguments name targets to
# build in the full configuration.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/compiler-cache.sh
testing=ON
targets=()
if [ "${1:-}" = "--game" ]; then
  testing=OFF
  shift
fi
[ $# -gt 0 ] && targets=(--target "$@")
generator_for build
cmake -S . -B build "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=$testing "${CACHE_LAUNCHER[@]}" >/dev/null
cmake --build build -j"$(nproc)" "${targets[@]}"
