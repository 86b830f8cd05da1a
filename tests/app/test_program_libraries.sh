#!/usr/bin/env bash
# The program starts without Qt Charts and libcurl: they come with the statistics
# and HTTP modules, which it loads the first time they are used. With the test
# hooks built in, a real start to the first frame on the X display checks that
# neither the modules nor their libraries were loaded on the way.
# Usage: test_program_libraries.sh <program> <statistics module> <HTTP module> <hooks: 0 or 1>
set -euo pipefail
program=$1
statistics=$2
http=$3
hooks=$4

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'; }

# ldd follows every library the program needs, and those they need in turn.
linked=$(ldd "$program")
if grep -q 'not found' <<<"$linked"; then
  fail "the program has unresolved libraries: $linked"
fi
for library in libQt6Charts libcurl; do
  if grep -q "$library" <<<"$linked"; then
    fail "the program links $library: $(grep "$library" <<<"$linked" | tr -s '\t ' ' ')"
  fi
done
needed "$statistics" | grep -q '^libQt6Charts\.' || fail "the statistics module does not link Qt Charts"
needed "$http" | grep -q '^libcurl\.' || fail "the HTTP module does not link libcurl"
for module in "$statistics" "$http"; do
  if ldd "$module" | grep -q 'not found'; then
    fail "$(basename "$module") has unresolved libraries"
  fi
done

if [ "$hooks" = 1 ]; then
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  mkdir -p "$home/config" "$home/data" "$home/runtime"
  chmod 700 "$home/runtime"
  loaded=$(env -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
           XDG_RUNTIME_DIR="$home/runtime" PELMORA_QUIT_AFTER_FIRST_PAINT=1 LD_DEBUG=files \
           timeout 60 "$program" 2>&1 >/dev/null | sed -n 's/.*file=\([^ ]*\) .*generating link map.*/\1/p') \
    || fail "the program did not come to its first frame"
  grep -q 'libQt6Widgets' <<<"$loaded" || fail "no libraries seen loading: $loaded"
  for library in libQt6Charts libcurl pelmora_statistics pelmora_http; do
    if grep -q "$library" <<<"$loaded"; then
      fail "$library is loaded before the first frame"
    fi
  done
fi

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "the program starts without Qt Charts and libcurl"
