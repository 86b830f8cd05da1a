#!/usr/bin/env bash
# Installs what building, running and testing the game needs on Debian 12.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# qt6-tools-dev brings Qt's CMake translation functions, qt6-l10n-tools lupdate and
# lrelease, qt6-translations-l10n Qt's own Russian texts (the dialogs' buttons).
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
  cmake ninja-build g++ make pkg-config \
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-image-formats-plugins \
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n \
  libcurl4-openssl-dev \
  xvfb xauth x11-utils xdotool imagemagick \
  desktop-file-utils appstream \
  fonts-dejavu-core
