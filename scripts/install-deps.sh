#!/usr/bin/env bash
# install-deps.sh - installs the Debian packages the build, the tests and the game need; does nothing when all are present.
# install-deps.sh fuzz - also the clang compiler and its libFuzzer runtime, for make fuzz.
# install-deps.sh lint - also cppcheck and clang-format, for scripts/run-cppcheck.sh and check-format.sh.
# install-deps.sh web - also emscripten and headless Chromium, for make web and its test, and the
#   synthesizer and browser driver from npm into $GLOOMFEN_WEB_CACHE (default ~/.cache/gloomfen-web).
# install-deps.sh measure - also Xvfb and xdotool, for scripts/measure-floor.sh.
# install-deps.sh assets - also Python's imaging library, for the generators in assets/ (images.py)
#   beside make assets (the tool and abcmidi, which every build has).
# install-deps.sh assets - also Python's imaging library, for the picture generators in assets/generate.
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  libsdl2-dev libfluidsynth-dev libpng-dev libinih-dev libspeechd-dev
  libtinyxml2-dev nlohmann-json3-dev
  libgtest-dev libbenchmark-dev
  timgm6mb-soundfont fluid-soundfont-gm abcmidi gettext
  speech-dispatcher speech-dispatcher-espeak-ng espeak-ng sox pulseaudio pulseaudio-utils
  xvfb xdotool tiled
  desktop-file-utils appstream dpkg-dev groff-base file lintian
)
if [ "${1:-}" = "fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi
if [ "${1:-}" = "lint" ]; then
  packages+=(cppcheck clang-format)
fi
if [ "${1:-}" = "web" ]; then
  packages+=(emscripten chromium-headless-shell)
  # A machine with its own Node.js (and npm with it) keeps it; Debian's otherwise.
  command -v npm > /dev/null || packages+=(npm)
fi

# The npm packages of the browser build, at fixed versions, in a folder the build reads: the
# page fetches nothing from anywhere else.
web_packages() {
  local cache=${GLOOMFEN_WEB_CACHE:-$HOME/.cache/gloomfen-web}
  local wanted=(js-synthesizer@1.11.0 puppeteer-core@24.43.1)
  local p
  for p in "${wanted[@]}"; do
    if [ ! -f "$cache/node_modules/${p%@*}/package.json" ] ||
       ! grep -q "\"version\": \"${p##*@}\"" "$cache/node_modules/${p%@*}/package.json"; then
      echo "Installing from npm into $cache: ${wanted[*]}"
      mkdir -p "$cache"
      npm install --prefix "$cache" --no-audit --no-fund --loglevel=error "${wanted[@]}"
      return
    fi
  done
}
if [ "${1:-}" = "assets" ]; then
  packages+=(python3 python3-pil)
fi
if [ "${1:-}" = "assets" ]; then
  packages+=(python3 python3-pil)
fi
if [ "${1:-}" = "measure" ]; then
  packages+=(xvfb xdotool)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  if [ "${1:-}" = "web" ]; then web_packages; fi
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
if [ "${1:-}" = "web" ]; then web_packages; fi
