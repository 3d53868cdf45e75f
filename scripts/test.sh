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
bash ../scripts/with-display.sh ctest --output-on-failure -j"$(nproc)" --timeout 900
echo "== ctest: $((SECONDS - started)) s"
