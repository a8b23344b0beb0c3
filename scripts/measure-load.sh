#!/usr/bin/env bash
# Load figures of the browser build on an emulated slow phone network
# (1.6 Mbit/s down, 150 ms latency, empty cache; tests/web/measure-load.js):
# time to the title and progress bar, to the first game frame, bytes on the
# wire, and a repeat visit. Builds and installs the site first (scripts/web.sh)
# unless BORAMNIP_MEASURE_SITE names a folder to serve instead.
# Exits 1 when a figure misses its target.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=lib/deps-common.sh
. "$root/scripts/lib/deps-common.sh"

if [ -z "${BORAMNIP_CHROMIUM:-}" ] && ! command -v chromium >/dev/null; then
    deps_apt_install chromium
fi
command -v npm >/dev/null || deps_apt_install nodejs npm
export BORAMNIP_CHROMIUM="${BORAMNIP_CHROMIUM:-$(command -v chromium)}"
(cd "$root/tests/web" && { npm ls --depth=0 >/dev/null 2>&1 || npm ci --no-audit --no-fund; })

site="${BORAMNIP_MEASURE_SITE:-$("$root/scripts/web.sh" --build-only)}"

server_log="$(mktemp)"
node "$root/scripts/site/serve.js" --root "$site" --port 0 >"$server_log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$server_log"' EXIT
url=""
for _ in $(seq 100); do
    url="$(sed -n 's|^serving .* on \(http://.*/\)$|\1|p' "$server_log")"
    [ -n "$url" ] && break
    sleep 0.1
done
[ -n "$url" ] || { cat "$server_log" >&2; exit 1; }

echo "measuring $site at $url"
node "$root/tests/web/measure-load.js" "$url"
