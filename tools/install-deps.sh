#!/usr/bin/env bash
# Installs the Debian packages that are missing. Idempotent and quiet when everything is there.
#   tools/install-deps.sh          what building and playing needs (./play)
#   tools/install-deps.sh --test   that, and what the tests and benchmarks need (./test)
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
# installed desktop files, a virtual X server, a speech recogniser and ffmpeg to listen to the
# voices and measure the mix's loudness.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless
  clang libclang-rt-14-dev  # tools/fuzz: libFuzzer
  clang-format  # the format check
  desktop-file-utils appstream man-db xvfb
  pocketsphinx pocketsphinx-en-us ffmpeg
)

case "${1:-}" in
  "") ;;
  --test) packages+=("${test_packages[@]}") ;;
  *) echo "usage: $0 [--test]" >&2; exit 2 ;;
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
