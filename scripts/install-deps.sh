#!/usr/bin/env bash
# Installs the Debian 12 packages Rainlap builds, runs and tests with; only what
# is missing, so a second run costs nothing. Uses sudo when not root.
# With --game only what building, running and packaging the game needs.
set -euo pipefail

# The game: build tools, libraries, Mesa's drivers, the font, gettext (the
# catalogues are compiled at build time), and what cpack needs to make the package.
packages=(
  cmake g++ make ninja-build pkg-config gettext
  libsdl2-dev libsdl2-mixer-dev libglew-dev libglm-dev libfreeimage-dev
  libassimp-dev libfreetype-dev libmp3lame-dev libtomlplusplus-dev libcli11-dev
  libgl1-mesa-dri fonts-play
  dpkg-dev file
)
# The tests, the benchmark, the sanitizer and fuzz builds, and the checks of
# the package and the repository.
test_packages=(
  python3 clang ccache libgtest-dev googletest
  xvfb xauth xdotool x11-utils x11-xkb-utils xfonts-base python3-xlib imagemagick openbox
  tesseract-ocr tesseract-ocr-eng tesseract-ocr-deu tesseract-ocr-rus
  desktop-file-utils appstream lintian reuse clang-format
)
if [ "${1:-}" != "--game" ]; then
  packages+=("${test_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
