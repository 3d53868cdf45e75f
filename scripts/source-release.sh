#!/usr/bin/env bash
# Makes rainlap-VERSION.tar.xz in the project's folder from the committed tree
# (HEAD): no build folder, no VCS files (.gitattributes leaves those out), one
# top folder rainlap-VERSION/. The version is the CMake project's. Refuses a
# tree with uncommitted changes, which the archive would silently lack. The
# same commit always gives the same bytes: git dates the files by the commit.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(Rainlap VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)
if [ -z "$version" ]; then
  echo "source-release.sh: no project version in CMakeLists.txt" >&2
  exit 1
fi
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "source-release.sh: commit or stash the changes first; the archive is made from HEAD" >&2
  exit 1
fi
name=rainlap-$version
git archive --format=tar --prefix="$name/" HEAD | xz -9 >"$name.tar.xz"
echo "$(pwd)/$name.tar.xz"
