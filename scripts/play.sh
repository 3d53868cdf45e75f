#!/usr/bin/env bash
# Installs what is missing, builds the game alone (not the tests; a later test
# run reuses the same build/), and starts it from build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh rainlap
cd build
exec ./rainlap "$@"
