#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Without a display the
# tests get their own X server (Xvfb), where Mesa renders with llvmpipe.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
started=$SECONDS
bash scripts/build.sh
echo "== build: $((SECONDS - started)) s"
cd build
started=$SECONDS
# One test more than there are cores: the whole-lap scripts drive in real time
# at a lower priority (tests/e2e/laps.py) and leave the rest to that one.
bash ../scripts/with-display.sh ctest --output-on-failure -j"$(($(nproc) + 1))" --timeout 900
echo "== ctest: $((SECONDS - started)) s"
