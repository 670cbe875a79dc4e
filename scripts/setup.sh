#!/usr/bin/env bash
# Installs the Debian packages Olvane needs to build, run and test (Debian bookworm), then
# configures and builds it in ./build. Safe to run again: installed packages are skipped.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-serialport-dev qt6-httpserver-dev qt6-websockets-dev libgl-dev
  libhamlib-dev libhamlib-utils
  zlib1g-dev libminizip-dev portaudio19-dev libasound2-dev libasound2-plugins
  libgtest-dev googletest
  xvfb xauth xdotool x11-xserver-utils x11-utils dbus dbus-x11 libglib2.0-bin fonts-liberation python3 poppler-utils
  libqt6svg6 desktop-file-utils appstream qt6-translations-l10n openbox libfaketime
  dpkg-dev file lintian man-db gdb
  chromium chromium-driver python3-selenium
)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

build_type=${OLVANE_BUILD_TYPE:-RelWithDebInfo}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
cmake --build build --parallel "$(nproc)"
