#!/usr/bin/env bash
# Installs what building, running and testing the game needs on Debian 12.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
# qt6-tools-dev brings Qt's CMake translation functions, qt6-l10n-tools lupdate and
# lrelease, qt6-translations-l10n Qt's own Russian texts (the dialogs' buttons).
# The statistics window's charts: Qt Charts' CMake package needs Qt OpenGL's,
# which Debian 12's qt6-charts-dev does not pull in. The screen reader's test
# reads the game over the accessibility bus (at-spi2-core) with systemd's busctl,
# and a game is played with Orca, the desktop's screen reader, to hear what a
# blind player hears: the moves' counts, the hint and the end of the game.
# The game journal: Qt SQL's SQLite driver. The tests check the sources' layout
# with clang-format and their faults with clang-tidy.
# The day's table's server keeps its results in SQLite or in PostgreSQL: Qt SQL's
# PostgreSQL driver, and PostgreSQL itself, whose pg_virtualenv (postgresql-common)
# makes the throw-away cluster every storage test also runs on.
# The day's table server's HTTP: libmicrohttpd, a well-kept server library of
# Debian's that enforces the limits of heads, bodies, connections and time itself
# (Qt HttpServer 6.4 is a technology preview that buffers whole bodies with no
# limit or timeout; Debian 12's cpp-httplib 0.11 has open advisories on body and
# line limits).
$SUDO apt-get install -y --no-install-recommends \
  cmake ninja-build g++ make pkg-config \
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-image-formats-plugins \
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n \
  qt6-charts-dev libqt6opengl6-dev \
  libqt6sql6-sqlite libqt6sql6-psql postgresql \
  libcurl4-openssl-dev \
  libmicrohttpd-dev \
  xvfb xauth x11-utils xdotool imagemagick \
  at-spi2-core dbus-daemon orca \
  desktop-file-utils appstream \
  dpkg-dev file lintian \
  fonts-dejavu-core \
  clang-format clang-tidy
