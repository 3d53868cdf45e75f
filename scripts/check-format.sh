#!/usr/bin/env bash
# Checks that the C++ lines changed since BASE (a commit, branch or tag; the
# working tree's uncommitted changes included) have the shape .clang-format
# describes. Only those lines: the rest of the code keeps whatever shape it has,
# so nothing is reformatted wholesale. Prints what clang-format would change
# and fails when that is anything; `git clang-format BASE` applies it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 1 ]; then
  echo "usage: scripts/check-format.sh BASE" >&2
  exit 2
fi
if ! command -v git-clang-format >/dev/null; then
  echo "check-format.sh: git-clang-format is needed (Debian package clang-format)" >&2
  exit 2
fi
diff=$(git clang-format --quiet --diff --extensions cpp,h "$1" -- || true)
if [ -n "$diff" ] && [ "$diff" != "no modified files to format" ]; then
  printf '%s\n' "$diff"
  echo "check-format.sh: the lines above differ from .clang-format's shape (git clang-format $1 fixes them)" >&2
  exit 1
fi
