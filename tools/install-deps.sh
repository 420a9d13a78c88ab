#!/usr/bin/env bash
# Installs the Debian packages that are missing. Idempotent and quiet when everything is there.
#   tools/install-deps.sh          what building and playing needs (./play)
#   tools/install-deps.sh --web    that, and what tools/web/build needs (the browser build)
#   tools/install-deps.sh --test   all of that, and what the tests and benchmarks need (./test)
set -euo pipefail

# Building the game and generating its content.
packages=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-mixer-dev libpixman-1-dev libpng-dev libhwy-dev
  libpugixml-dev nlohmann-json3-dev
  libcairo2-dev libfreetype-dev fonts-sil-andika
  espeak-ng festival festvox-us-slt-hts sox lame rubberband-cli
)
# Tests and benchmarks: the JDK for the JNI test, clang for fuzzing, the validators of the
# installed desktop files, a virtual X server, a browser and node for the web build's tests, a JSON
# reader that is not ours (the store's test), a speech recogniser and ffmpeg to listen to the voices
# and measure the mix's loudness.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless
  clang libclang-rt-14-dev  # tools/fuzz: libFuzzer
  clang-format  # the format check
  desktop-file-utils appstream man-db xvfb
  chromium nodejs  # the web build's browser tests and benchmark (tests/web, bench/web)
  python3  # the store's file read by another JSON parser
  pocketsphinx pocketsphinx-en-us ffmpeg  # the voices' recognition and the mix's loudness
)
# The web build (tools/web/build): emscripten and its tools, and what building the libraries'
# Debian source packages takes (dpkg-source, ninja; the icons' larger sizes from their SVG).
web_packages=(
  emscripten binaryen wabt nodejs ninja-build dpkg-dev xz-utils bzip2 python3 librsvg2-bin
)

case "${1:-}" in
  "") ;;
  --web) packages+=("${web_packages[@]}") ;;
  --test)
    packages+=("${web_packages[@]}" "${test_packages[@]}")
    # npm fetches puppeteer-core for the browser tests; some nodejs builds bring their own npm.
    command -v npm >/dev/null 2>&1 || packages+=(npm)
    ;;
  *) echo "usage: $0 [--web|--test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "install-deps: need root (or sudo) to install: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
$SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
