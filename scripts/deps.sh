#!/usr/bin/env bash
# Installs the Debian packages that are missing. `deps.sh play`: what
# building and playing need; `deps.sh test` (the default): that and what the
# tests, the sanitizer and fuzz builds, the compiler cache and the package
# build need.
set -euo pipefail
play=(
  cmake g++ make pkg-config gettext
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev libx11-dev zlib1g-dev libzip-dev libssl-dev
  fonts-liberation fonts-dejavu-core timgm6mb-soundfont xdg-utils
)
test=(
  libgtest-dev libgmock-dev
  xvfb xdotool imagemagick x11-utils x11-xkb-utils openbox libxtst-dev python3
  clang-14 libclang-rt-14-dev ccache
  dpkg-dev debhelper lintian desktop-file-utils appstream groff-base shared-mime-info
)
case ${1:-test} in
  play) packages=("${play[@]}") ;;
  test) packages=("${play[@]}" "${test[@]}") ;;
  *) echo "usage: $0 [play|test]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi
