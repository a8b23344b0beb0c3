#!/usr/bin/env bash
# Builds the browser version, installs its site and runs the browser tests
# (tests/web) against it in Chromium, served on 127.0.0.1 for the run only by
# the project's static server (scripts/site/serve.js). Installs Chromium and the
# test's npm packages when they are missing.
#
# BORAMNIP_WEB_BUILD_DIR  build folder (default build-web)
# BORAMNIP_WEB_SHOTS      where the screenshots go (default a new temporary folder)
# BORAMNIP_CHROMIUM       the browser to drive (default chromium on PATH)
# BORAMNIP_WEB_WHOLE_GAME=1  also plays all twenty levels (about two minutes more)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=lib/deps-common.sh
. "$root/scripts/lib/deps-common.sh"

if [ -z "${BORAMNIP_CHROMIUM:-}" ] && ! command -v chromium >/dev/null; then
    deps_apt_install chromium
fi
command -v npm >/dev/null || deps_apt_install nodejs npm
export BORAMNIP_CHROMIUM="${BORAMNIP_CHROMIUM:-$(command -v chromium)}"
# Absolute before the working folder changes below.
BORAMNIP_WEB_BUILD_DIR="$(realpath -m "${BORAMNIP_WEB_BUILD_DIR:-$root/build-web}")"
export BORAMNIP_WEB_BUILD_DIR

cd "$root/tests/web"
# `npm ls` fails when a locked package is missing or of another version.
if ! npm ls --depth=0 >/dev/null 2>&1; then
    npm ci --no-audit --no-fund
fi

# The installed site, served as a host would serve it.
site="$("$root/scripts/web.sh" --build-only)"
export BORAMNIP_WEB_SITE="$site"

# Port 0: the server takes a free port and names it on its first line.
server_log="$(mktemp)"
node "$root/scripts/site/serve.js" --root "$site" --port 0 >"$server_log" 2>&1 &
server=$!
stop_server() {
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    rm -f "$server_log"
}
trap stop_server EXIT

port=""
for _ in $(seq 100); do
    port="$(sed -n 's|^serving .* on http://127\.0\.0\.1:\([0-9]\+\)/$|\1|p' "$server_log")"
    [ -n "$port" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$port" ]; then
    echo "the local web server did not start:" >&2
    cat "$server_log" >&2
    exit 1
fi
export BORAMNIP_WEB_URL="http://127.0.0.1:$port/"

shots="${BORAMNIP_WEB_SHOTS:-$(mktemp -d "${TMPDIR:-/tmp}/boramnip-web-shots.XXXXXX")}"
export BORAMNIP_WEB_SHOTS="$shots"

echo "browser tests: $BORAMNIP_CHROMIUM against $BORAMNIP_WEB_URL (screenshots in $shots)"
# One test file at a time (they share the one server), in a way every Node
# from Debian 12's 18 on understands.
status=0
for file in *.test.js; do
    node --test "$file" || status=1
done
exit "$status"
