#!/usr/bin/env bash
# Installs the Debian 12 packages Rainlap builds, runs and tests with; only what
# is missing, so a second run costs nothing. Uses sudo when not root.
set -euo pipefail

packages=(
  cmake g++ make pkg-config python3 clang ccache
  libsdl2-dev libsdl2-mixer-dev libglew-dev libglm-dev libfreeimage-dev
  libassimp-dev libfreetype-dev libgtest-dev googletest libmp3lame-dev
  libgl1-mesa-dri fonts-play
  xvfb xauth xdotool x11-utils x11-xkb-utils xfonts-base python3-xlib imagemagick tesseract-ocr tesseract-ocr-eng openbox
  libtomlplusplus-dev libcli11-dev
  desktop-file-utils appstream dpkg-dev file
)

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
