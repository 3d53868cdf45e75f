#!/usr/bin/env bash
# Installs what the game alone needs, builds the game alone (not the tests; a
# later test run reuses the same build/), and starts it from build/. What it
# builds is also all that `cmake --install build` needs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --game
bash scripts/build.sh --game
cd build
exec ./rainlap "$@"
