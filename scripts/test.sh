#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Without a display the
# tests get their own X server (Xvfb), where Mesa renders with llvmpipe.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd build
bash ../scripts/with-display.sh ctest --output-on-failure -j"$(nproc)" --timeout 900
