#!/usr/bin/env bash
# Runs a command with an X display: the one in DISPLAY when there is one, else
# a private Xvfb started for the command alone (Mesa renders there with
# llvmpipe). Its exit status is the command's.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
# -noreset: Xvfb otherwise restarts whenever its last client leaves, and a test
# connecting just then lands on SDL's display-less fallback, where GLEW fails.
exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$@"
