#!/usr/bin/env bash
# Builds the server's Debian package from a Release tree (the one the game's package is built in) and checks
# it: its control fields, exactly its files, the systemd unit's sandbox, the
# manual page, and that lintian finds no error in it. Exits 77 (skipped)
# without dpkg-deb.
# Usage: test_server_package.sh <source dir> <Release tree, created or reused> <version>
set -euo pipefail
# shellcheck source=tests/package/package-tree.sh
. "$(dirname "$0")/package-tree.sh"

# The server's package needs only the server's targets.
cmake --build "$tree" --parallel 2 --target pelmora-server pelmora_server_documents

pack pelmora-server -D CPACK_COMPONENTS_ALL=server

expect_field Package pelmora-server
expect_field Version "$version"
expect_field Section net
expect_field Maintainer "$maintainer"
expect_field Homepage "$homepage"
depends=$(field Depends)
for library in libmicrohttpd12 libqt6core6 libqt6sql6-sqlite libqt6sql6-psql; do
  grep -Eq "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends does not name $library: $depends"
done
if grep -Eq "libqt6(gui|widgets)" <<<"$depends"; then fail "the server depends on Qt's GUI: $depends"; fi
[ -z "$(field Recommends)" ] || fail "the server recommends $(field Recommends)"
description=$(field Description)
grep -q "^verifying server" <<<"$description" || fail "the description's summary is not the server's: $description"

expected=$(
  {
    echo ./usr/bin/pelmora-server
    echo ./usr/lib/systemd/system/pelmora-server.service
    echo ./usr/share/man/man1/pelmora-server.1.gz
    echo ./usr/share/doc/pelmora-server/copyright
    echo ./usr/share/doc/pelmora-server/changelog.gz
    echo ./usr/share/doc/pelmora-server/README.md
  } | sort
)
contents=$(dpkg-deb --contents "$deb")
files=$(awk '$1 !~ /^d/ { print $6 }' <<<"$contents" | sort)
missing=$(comm -23 <(echo "$expected") <(echo "$files"))
extra=$(comm -13 <(echo "$expected") <(echo "$files"))
[ -z "$missing" ] || fail "the package lacks: $(echo $missing)"
[ -z "$extra" ] || fail "the package holds files it should not: $(echo $extra)"
if awk '$2 != "root/root"' <<<"$contents" | grep -q .; then
  fail "files not owned by root: $(awk '$2 != "root/root" { print $6 }' <<<"$contents")"
fi

unpacked=$out/unpacked
dpkg-deb -x "$deb" "$unpacked"
unit=$unpacked/usr/lib/systemd/system/pelmora-server.service
for setting in 'ExecStart=/usr/bin/pelmora-server' DynamicUser=yes StateDirectory=pelmora-server \
               Restart=on-failure ProtectSystem=strict ProtectHome=yes PrivateTmp=yes PrivateDevices=yes \
               NoNewPrivileges=yes 'RestrictAddressFamilies=AF_INET AF_INET6 AF_UNIX' \
               SystemCallFilter=@system-service MemoryMax=; do
  grep -q "^$setting" "$unit" || fail "the unit has no $setting"
done
if command -v systemd-analyze >/dev/null; then
  systemd-analyze verify --man=no "$unit" 2>&1 | grep -v "Unknown section\|not executable\|No such file" >&2 || true
fi
"$unpacked/usr/bin/pelmora-server" --version | grep -qx "pelmora-server $version" \
  || fail "the program does not tell its version"
zcat "$unpacked/usr/share/man/man1/pelmora-server.1.gz" | grep -q '^\.TH PELMORA-SERVER 1 ' \
  || fail "the manual page is not in section 1"
if man --help >/dev/null 2>&1; then
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
             "$unpacked/usr/share/man/man1/pelmora-server.1.gz" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
fi

if ! lintian --fail-on error --display-info --pedantic --tag-display-limit 0 "$deb"; then
  fail "lintian found errors in the package"
fi

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package $(basename "$deb") checked"
