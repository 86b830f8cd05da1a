#!/usr/bin/env bash
# Installs what building, running and testing the game needs on Debian 12.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
  cmake ninja-build g++ make pkg-config \
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-image-formats-plugins \
  libcurl4-openssl-dev \
  xvfb xauth x11-utils xdotool imagemagick \
  desktop-file-utils appstream \
  dpkg-dev file lintian \
  fonts-dejavu-core
