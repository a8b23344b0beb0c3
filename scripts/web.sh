#!/usr/bin/env bash
# From a fresh Debian machine to the browser version on a local address:
# installs the tools, builds the libraries once (cached outside the clone),
# builds the game for the browser and serves it on 127.0.0.1 only.
# Usage: web.sh [--build-only]   (BORAMNIP_WEB_PORT picks the port, default 8000;
# BORAMNIP_WEB_BUILD_DIR the build folder, default build-web)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
port="${BORAMNIP_WEB_PORT:-8000}"

prefix="$("$root/scripts/build-web-deps.sh" | tail -n1)"
export BORAMNIP_WEB_PREFIX="$prefix"
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

cd "$root"
build="${BORAMNIP_WEB_BUILD_DIR:-$root/build-web}"
cmake --preset web -B "$build" >/dev/null
cmake --build "$build" --target boramnip
site="$build/game"

if [ "${1:-}" = "--build-only" ]; then
    echo "$site"
    exit 0
fi

echo
echo "보람닢 (browser): open http://127.0.0.1:$port/ in a browser. Ctrl+C stops it."
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
