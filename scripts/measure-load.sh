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

# shellcheck source=lib/web-browser.sh
. "$root/scripts/lib/web-browser.sh"

web_browser_deps "$root"
site="${BORAMNIP_MEASURE_SITE:-$("$root/scripts/web.sh" --build-only)}"
web_serve_site "$root" "$site"

echo "measuring $site at $BORAMNIP_WEB_URL"
node "$root/tests/web/measure-load.js" "$BORAMNIP_WEB_URL"
