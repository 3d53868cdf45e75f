#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Without a display it
# starts its own X server (Xvfb), where Mesa renders with llvmpipe.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != "--run-only" ]; then
  bash scripts/install-deps.sh
  bash scripts/build.sh
  if [ -z "${DISPLAY:-}" ]; then
    # -noreset: Xvfb otherwise restarts whenever its last client leaves, and a test
    # connecting just then lands on SDL's display-less fallback, where GLEW fails.
    exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$0" --run-only
  fi
fi
cd build
ctest --output-on-failure -j2 --timeout 900 --repeat until-pass:2
