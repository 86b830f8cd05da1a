#!/usr/bin/env bash
# Builds the Debian package from a Release tree and checks it the way the archive
# would: its control fields, that it holds exactly the files of a Debian game, and
# that lintian finds no error in it. Exits 77 (skipped) without dpkg-deb.
# Usage: test_package.sh <source dir> <Release tree, created or reused> <version>
set -euo pipefail
# shellcheck source=tests/package/package-tree.sh
. "$(dirname "$0")/package-tree.sh"

cmake --build "$tree" --parallel 2

pack pelmora

expect_field Package pelmora
expect_field Version "$version"
expect_field Section games
expect_field Maintainer "$maintainer"
expect_field Homepage "$homepage"
depends=$(field Depends)
for library in libqt6widgets6 libqt6charts6 libcurl4 libqt6sql6-sqlite; do
  grep -Eq "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends does not name $library: $depends"
done
expect_field Recommends qt6-translations-l10n
description=$(field Description)
[ "$(wc -l <<<"$description")" -gt 2 ] || fail "the description has no long part: $description"

# Every file of an installed Debian game and nothing else: the program on the games
# PATH and its modules, the desktop files, the manual page, the Debian documents and
# the banner site.
expected=$(
  {
    echo ./usr/games/pelmora
    echo ./usr/lib/games/pelmora/pelmora_statistics.so
    echo ./usr/lib/games/pelmora/pelmora_http.so
    echo ./usr/share/applications/pelmora.desktop
    echo ./usr/share/metainfo/org.example.Pelmora.metainfo.xml
    echo ./usr/share/icons/hicolor/scalable/apps/pelmora.svg
    for size in 48 128 256; do echo "./usr/share/icons/hicolor/${size}x${size}/apps/pelmora.png"; done
    echo ./usr/share/man/man6/pelmora.6.gz
    echo ./usr/share/doc/pelmora/copyright
    echo ./usr/share/doc/pelmora/changelog.gz
    (cd "$source/resources/banner-site" && find . -type f | sed 's:^\.:./usr/share/pelmora/banner-site:')
  } | sort
)
contents=$(dpkg-deb --contents "$deb")
files=$(awk '$1 !~ /^d/ { print $6 }' <<<"$contents" | sort)
missing=$(comm -23 <(echo "$expected") <(echo "$files"))
extra=$(comm -13 <(echo "$expected") <(echo "$files"))
[ -z "$missing" ] || fail "the package lacks: $(echo $missing)"
[ -z "$extra" ] || fail "the package holds files it should not: $(echo $extra)"
grep -Eq '^-rwxr-xr-x root/root .* \./usr/games/pelmora$' <<<"$contents" \
  || fail "usr/games/pelmora is not an executable owned by root: $(grep usr/games/pelmora <<<"$contents")"
if awk '$2 != "root/root"' <<<"$contents" | grep -q .; then
  fail "files not owned by root: $(awk '$2 != "root/root" { print $6 }' <<<"$contents")"
fi

# The modules are the game's own, no libraries for the dynamic linker's cache: the
# package needs no maintainer scripts (CPack would add ldconfig calls for files in
# a folder of /usr/lib itself).
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E '(^|/)(pre|post)(inst|rm)$' || true)
[ -z "$scripts" ] || fail "the package has maintainer scripts: $(echo $scripts)"

# The launcher starts the packaged program and the manual page is a real one.
unpacked=$out/unpacked
dpkg-deb -x "$deb" "$unpacked"
exec_line=$(sed -n 's/^Exec=//p' "$unpacked/usr/share/applications/pelmora.desktop")
[ -x "$unpacked/usr/games/${exec_line%% *}" ] || fail "the launcher runs '$exec_line', which is not in usr/games"
gzip -t "$unpacked/usr/share/man/man6/pelmora.6.gz" || fail "the manual page is not gzip-compressed"
zcat "$unpacked/usr/share/man/man6/pelmora.6.gz" | grep -q '^\.TH PELMORA 6 ' || fail "the manual page is not in section 6"

# lintian fails on an error; every lesser tag is shown for the record.
if ! lintian --fail-on error --display-info --pedantic --tag-display-limit 0 "$deb"; then
  fail "lintian found errors in the package"
fi

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package $(basename "$deb") checked"
