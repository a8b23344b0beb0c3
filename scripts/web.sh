#!/usr/bin/env bash
# From a fresh Debian machine to the browser version on a local address:
# installs the tools, builds the libraries once (cached outside the clone),
# builds the game for the browser, installs its site into a clean folder (what
# a static host would be given) and serves that folder on 127.0.0.1 only, as
# a host would: compressed, with cache validators.
# Usage: web.sh [--build-only]   (prints the site folder on stdout and stops)
#   BORAMNIP_WEB_PORT       the port (default 8000)
#   BORAMNIP_WEB_BUILD_DIR  the build folder (default build-web)
#   BORAMNIP_WEB_SITE_DIR   the installed site (default <build folder>/www)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
port="${BORAMNIP_WEB_PORT:-8000}"
# shellcheck source=lib/deps-common.sh
. "$root/scripts/lib/deps-common.sh"

prefix="$("$root/scripts/build-web-deps.sh" | tail -n1)"
export BORAMNIP_WEB_PREFIX="$prefix"
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
# The font is cut down to the game's characters with Debian's fontTools.
deps_apt_install python3-fonttools

cd "$root"
build="$(realpath -m "${BORAMNIP_WEB_BUILD_DIR:-$root/build-web}")"
site="$(realpath -m "${BORAMNIP_WEB_SITE_DIR:-$build/www}")"
cmake --preset web -B "$build" >/dev/null
# Build output to stderr: with --build-only, stdout is the site folder alone.
cmake --build "$build" --target boramnip_site >&2
# A folder of another kind is never cleared.
if [ -e "$site" ] && [ -n "$(ls -A "$site")" ] && [ ! -f "$site/sw.js" ]; then
    echo "$site is not a site folder of an earlier run; choose another BORAMNIP_WEB_SITE_DIR" >&2
    exit 1
fi
rm -rf "$site"
cmake --install "$build" --prefix "$site" >/dev/null

if [ "${1:-}" = "--build-only" ]; then
    echo "$site"
    exit 0
fi

echo
echo "보람닢 (browser): open http://127.0.0.1:$port/ in a browser. Ctrl+C stops it."
exec node "$root/scripts/site/serve.js" --root "$site" --port "$port"
