#!/usr/bin/env bash
# Installs the Debian packages Quorvel needs to build, run and test.
# Safe to run again: it installs only what is missing, so on a prepared
# machine it returns in a second or two.
#   scripts/setup.sh          build, run and test (clang: make fuzz and make format)
#   scripts/setup.sh --tools  also the generators' inputs (GMT, CLDR) and xplanet
#   scripts/setup.sh --docs   also what builds the manual's PDF (make docs, make dist)
set -euo pipefail

packages=(
  build-essential cmake make pkg-config ccache
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools libz-mingw-w64-dev
  wine wine64 xvfb xdotool imagemagick
  googletest libgtest-dev libbenchmark-dev
  libjpeg62-turbo-dev zlib1g-dev libstb-dev libx11-dev zip
  libfreetype-dev libfontconfig-dev fontconfig fonts-dejavu-core
  libregina3-dev regina-rexx tzdata
  libx11-dev libxext-dev python3
  clang clang-format libclang-rt-dev
)
if [[ "${1:-}" == "--tools" ]]; then
  packages+=(gmt gmt-gshhg-low unicode-cldr-core xplanet hyperfine bc)
fi
if [[ "${1:-}" == "--docs" ]]; then
  packages+=(lowdown groff)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "setup: all packages present"
fi
