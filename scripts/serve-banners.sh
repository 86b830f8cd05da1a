#!/usr/bin/env bash
# Serves the game's own banner site (resources/banner-site) on this machine, so
# that the banner can be tried without a server on the network.
#
#   bash scripts/serve-banners.sh [port]
#
# The game always fetches its banners from port 80, so the default port is 80
# (run as root, or give python3 the right to bind low ports). Any other port
# reaches only a test build of the game started with PELMORA_TEST_HTTP_PORT set
# to that port.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-80}
site_root='http://banners.example.org/'
local_root='http://127.0.0.1/'

if ! command -v python3 >/dev/null; then
  echo "serve-banners: python3 is needed to serve the site (apt-get install python3)" >&2
  exit 1
fi

site=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$site"' EXIT
trap 'exit 130' INT TERM
cp -r resources/banner-site/. "$site/"
# The description names the images by the public site's root; here they come
# from this machine. The file stays in code page 1251: only ASCII is replaced.
LC_ALL=C sed -i "s|$site_root|$local_root|g" "$site/banner.ini"

cat <<TEXT
Serving the banner site at $local_root (port $port); Ctrl+C stops it.

To show these banners, point the game at it in ~/.config/Tandrel/registry.reg
(the game writes that file; add the value under its Pelmora key):

  [HKEY_CURRENT_USER\\SoftWare\\Tandrel\\Pelmora]
  "BannerSite"="$local_root"

or build the game with -DPELMORA_BANNER_SITE=$local_root, then start it.
TEXT
if [ "$port" != 80 ]; then
  echo
  echo "Port $port is not 80: start a test build (PELMORA_TEST_HOOKS=ON) with"
  echo "  PELMORA_TEST_HTTP_PORT=$port build/test/app/pelmora"
fi
cat <<TEXT

The first banner shows about seven seconds after the first fetch; cached
images and the rotation state live in \${XDG_DATA_HOME:-~/.local/share}/Tandrel/
(banner.ini, *.gif, temp.ini): delete them there to start over.
TEXT

python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" &
server=$!
wait "$server"
