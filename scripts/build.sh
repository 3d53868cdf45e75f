#!/usr/bin/env bash
# Configures and builds into build/. With no arguments everything (the game, its
# content, the tests and the benchmark); with target names only those, as the
# play command does with `rainlap` (the game, its shaders and generated content).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/compiler-cache.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${CACHE_LAUNCHER[@]}" >/dev/null
if [ $# -eq 0 ]; then
  cmake --build build -j"$(nproc)"
else
  cmake --build build -j"$(nproc)" --target "$@"
fi
