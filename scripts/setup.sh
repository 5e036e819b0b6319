#!/usr/bin/env bash
# Installs the Debian packages the program needs, only when some are missing.
set -euo pipefail

packages=(
    cmake g++ ninja-build pkg-config
    qt6-base-dev qt6-multimedia-dev qt6-webengine-dev qt6-webengine-dev-tools
    libqt6webenginecore6-bin libqt6sql6-sqlite qt6-svg-dev qt6-tools-dev qt6-qpa-plugins
    qt6-l10n-tools libgl-dev libsdl2-dev libicu-dev libhunspell-dev hunspell-en-us
    libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
    ffmpeg sox gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
    python3-webvtt libxml2-utils
    xvfb xauth fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
