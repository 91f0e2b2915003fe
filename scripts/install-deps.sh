#!/usr/bin/env bash
# install-deps.sh - installs the Debian packages the build, the tests and the game need; does nothing when all are present.
# install-deps.sh fuzz - also the clang compiler and its libFuzzer runtime, for make fuzz.
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  libsdl2-dev libfluidsynth-dev libpng-dev libinih-dev
  libgtest-dev libbenchmark-dev
  timgm6mb-soundfont abcmidi
)
if [ "${1:-}" = "fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
