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

# shellcheck source=lib/web-browser.sh
. "$root/scripts/lib/web-browser.sh"

web_browser_deps "$root"
# The records test looks at the view's printed page as a picture.
command -v pdftoppm >/dev/null || deps_apt_install poppler-utils
# Absolute before the working folder changes below.
BORAMNIP_WEB_BUILD_DIR="$(realpath -m "${BORAMNIP_WEB_BUILD_DIR:-$root/build-web}")"
export BORAMNIP_WEB_BUILD_DIR

# The installed site, served as a host would serve it.
site="$("$root/scripts/web.sh" --build-only)"
export BORAMNIP_WEB_SITE="$site"
web_serve_site "$root" "$site"

shots="${BORAMNIP_WEB_SHOTS:-$(mktemp -d "${TMPDIR:-/tmp}/boramnip-web-shots.XXXXXX")}"
export BORAMNIP_WEB_SHOTS="$shots"

echo "browser tests: $BORAMNIP_CHROMIUM against $BORAMNIP_WEB_URL (screenshots in $shots)"
# One test file at a time (they share the one server), in a way every Node
# from Debian 12's 18 on understands.
cd "$root/tests/web"
status=0
for file in *.test.js; do
    node --test "$file" || status=1
done
exit "$status"
