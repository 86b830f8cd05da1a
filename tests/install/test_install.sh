#!/usr/bin/env bash
# Installs the game into a throw-away prefix and checks it is what a desktop needs:
# the program in games/ and its modules in their folder, every desktop file and the
# manual page in place, both validators content, the launcher, the software-centre
# entry and the icon naming each other, and the installed program starting on its
# own, away from the build and source trees, and loading its installed modules.
# Usage: test_install.sh <build dir> <source dir>; needs an X display for the last step.
set -euo pipefail
build=$1
source=$2

root=$(mktemp -d)
game=""
cleanup() {
  if [ -n "$game" ]; then
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
  fi
  rm -rf "$root"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

prefix=$root/prefix
cmake --install "$build" --prefix "$prefix"

share=$prefix/share
desktop=$share/applications/pelmora.desktop
metainfo=$share/metainfo/org.example.Pelmora.metainfo.xml
icons=$share/icons/hicolor

program=$prefix/games/pelmora
[ -x "$program" ] || fail "games/pelmora is missing or not executable"
moduledir=$(sed -n 's/^PELMORA_INSTALL_MODULEDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
modules=()
for name in pelmora_statistics pelmora_http; do
  module=$prefix/$moduledir/$name.so
  if [ -f "$module" ]; then
    modules+=("$module")
  else
    fail "the module $moduledir/$name.so is missing"
  fi
done
[ -f "$desktop" ] || fail "the launcher entry is missing"
[ -f "$metainfo" ] || fail "the metainfo file is missing"
zcat "$share/man/man6/pelmora.6.gz" | cmp -s - "$source/resources/man/pelmora.6" \
  || fail "the manual page is missing from share/man/man6 or differs from resources/man/pelmora.6"
cmp -s "$source/resources/pictures/pelmora.svg" "$icons/scalable/apps/pelmora.svg" \
  || fail "the scalable icon is missing or differs from resources/pictures/pelmora.svg"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
for size in 48 128 256; do
  png=$icons/${size}x${size}/apps/pelmora.png
  if [ ! -f "$png" ]; then
    fail "the ${size}-pixel icon is missing"
    continue
  fi
  width=$(od -An -tu4 -j16 -N4 --endian=big "$png" | tr -d ' ')
  height=$(od -An -tu4 -j20 -N4 --endian=big "$png" | tr -d ' ')
  [ "$width" = "$size" ] && [ "$height" = "$size" ] \
    || fail "the ${size}-pixel icon is ${width}x${height}"
done

if [ -d "$source/resources/banner-site" ]; then
  diff -r "$source/resources/banner-site" "$share/pelmora/banner-site" \
    || fail "the installed banner site differs from resources/banner-site"
fi

# The validators: desktop-file-validate is silent on a clean file and names every
# hint it has; appstreamcli exits non-zero on errors and warnings.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate refused the launcher entry"
if [ -n "$report" ]; then
  echo "$report" >&2
  fail "desktop-file-validate has remarks on the launcher entry"
fi
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refused the metainfo file"

# The three files name each other: the metainfo launches the installed launcher
# entry, whose program is the installed one and whose icon is the installed icon.
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ "$launchable" = "pelmora.desktop" ] || fail "the metainfo launches '$launchable', not pelmora.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "$prefix/games/${exec_line%% *}" ] || fail "the launcher runs '$exec_line', which is not in games/"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$icons/scalable/apps/$icon.svg" ] || fail "the launcher's icon '$icon' is not in the hicolor theme"

# The installed program and its modules must not lean on the build tree for their libraries.
for binary in "$program" "${modules[@]}"; do
  if readelf -d "$binary" | grep -E 'R(UN)?PATH' | grep -qF -e "$build" -e "$source"; then
    fail "$binary keeps a library path into the build or source tree"
  fi
  if ldd "$binary" | grep -q 'not found'; then
    ldd "$binary" >&2
    fail "$binary has unresolved libraries"
  fi
done

# Started from the prefix, outside both trees, by a player with fresh folders, the
# program shows its main window: the help and the pictures are compiled in, so it
# needs nothing beside itself. A start-up error would show as a dialog instead.
if [ $failures -eq 0 ]; then
  player=$root/player
  mkdir -p "$player/data" "$player/config" "$player/runtime"
  chmod 700 "$player/runtime"
  cd "$root"
  env -u QT_QPA_PLATFORM XDG_DATA_HOME="$player/data" XDG_CONFIG_HOME="$player/config" \
    XDG_RUNTIME_DIR="$player/runtime" "$program" &
  game=$!
  window=$(timeout 60 xdotool search --sync --all --onlyvisible --pid "$game" --name '^Пельмора$' | head -n 1) || true
  if [ -z "$window" ]; then
    fail "the installed program showed no window"
  else
    type=$(xprop -id "$window" _NET_WM_WINDOW_TYPE)
    case "$type" in
      *_NET_WM_WINDOW_TYPE_NORMAL*) ;;
      *) fail "the installed program's first window is not its main window: $type" ;;
    esac
    kill -0 "$game" 2>/dev/null || fail "the installed program ended after showing its window"
    # The banner's first check, seven seconds after the start, loads the HTTP
    # module: the installed one, found from the installed program.
    http=$prefix/$moduledir/pelmora_http.so
    for _ in $(seq 30); do
      grep -qF "$http" "/proc/$game/maps" 2>/dev/null && break
      sleep 0.5
    done
    grep -qF "$http" "/proc/$game/maps" 2>/dev/null \
      || fail "the installed program did not load its HTTP module $http: $(grep -o '/[^ ]*pelmora_[a-z]*\.so' "/proc/$game/maps" | sort -u)"
  fi
fi

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "installed game checked in $prefix"
