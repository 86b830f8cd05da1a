# Sourced by the package tests with their arguments (<source dir> <Release tree,
# created or reused> <version>): exits 77 (skipped) where no package is built,
# configures the Release tree the tests share, and gives them `pack`, `fail`,
# `field` and `expect_field`, the count of failures in `failures`.
source=$1
tree=$2
version=$3

if [ -n "${PELMORA_PACKAGE_SKIP:-}" ]; then
  echo "SKIPPED: $PELMORA_PACKAGE_SKIP"
  exit 77
fi
if ! command -v dpkg-deb >/dev/null; then
  echo "SKIPPED: dpkg-deb is missing, so no Debian package can be built here"
  exit 77
fi
command -v lintian >/dev/null || { echo "FAIL: lintian is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }

maintainer="Package Test <package-test@example.org>"
homepage="https://games.example.org/pelmora.html"

# Each library's files compiled in batches (CMake's unity build): the same
# program in far fewer compiler runs, which the test's time wants.
cmake -S "$source" -B "$tree" -G "${PELMORA_PACKAGE_GENERATOR:-Ninja}" \
      ${PELMORA_PACKAGE_CXX:+-DCMAKE_CXX_COMPILER="$PELMORA_PACKAGE_CXX"} \
      -DCMAKE_BUILD_TYPE=Release -DPELMORA_TESTS=OFF -DPELMORA_BENCH=OFF -DCMAKE_UNITY_BUILD=ON \
      -DPELMORA_PACKAGE_MAINTAINER="$maintainer" -DPELMORA_PACKAGE_HOMEPAGE="$homepage" >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# pack <file name's start> [cpack's arguments]: the one .deb cpack makes, in $deb.
pack() {
  local start=$1
  shift
  (cd "$tree" && cpack -G DEB -B "$out" "$@") >/dev/null
  local debs=("$out/${start}"_*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] \
    || { echo "FAIL: cpack made no single ${start}_*.deb in $out" >&2; ls -l "$out" >&2; exit 1; }
  deb=${debs[0]}
  echo "built $(basename "$deb")"
}

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

field() { dpkg-deb --field "$deb" "$1"; }
expect_field() {
  local value
  value=$(field "$1")
  [ "$value" = "$2" ] || fail "$1 is '$value', not '$2'"
}
