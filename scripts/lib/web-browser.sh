# shellcheck shell=bash
# Shared steps of the scripts that drive the browser build in Chromium
# (web-test.sh, measure-load.sh). Sourced after deps-common.sh.
#
#   web_browser_deps ROOT   Chromium, npm and the browser tests' locked npm
#                           packages; exports BORAMNIP_CHROMIUM
#   web_serve_site ROOT DIR serves DIR with scripts/site/serve.js on a free
#                           port until the script ends; exports BORAMNIP_WEB_URL

web_browser_deps() {
    if [ -z "${BORAMNIP_CHROMIUM:-}" ] && ! command -v chromium >/dev/null; then
        deps_apt_install chromium
    fi
    command -v npm >/dev/null || deps_apt_install nodejs npm
    export BORAMNIP_CHROMIUM="${BORAMNIP_CHROMIUM:-$(command -v chromium)}"
    # `npm ls` fails when a locked package is missing or of another version.
    (cd "$1/tests/web" && { npm ls --depth=0 >/dev/null 2>&1 || npm ci --no-audit --no-fund; })
}

web_server_pid=""
web_server_log=""
web_stop_server() {
    if [ -n "$web_server_pid" ]; then
        kill "$web_server_pid" 2>/dev/null || true
        wait "$web_server_pid" 2>/dev/null || true
    fi
    rm -f "$web_server_log"
}

web_serve_site() {
    # Port 0: the server takes a free port and names it on its first line.
    web_server_log="$(mktemp)"
    node "$1/scripts/site/serve.js" --root "$2" --port 0 >"$web_server_log" 2>&1 &
    web_server_pid=$!
    trap web_stop_server EXIT
    local url="" _
    for _ in $(seq 100); do
        url="$(sed -n 's|^serving .* on \(http://127\.0\.0\.1:[0-9]\+/\)$|\1|p' "$web_server_log")"
        [ -n "$url" ] && break
        kill -0 "$web_server_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$url" ]; then
        echo "the local web server did not start:" >&2
        cat "$web_server_log" >&2
        return 1
    fi
    export BORAMNIP_WEB_URL="$url"
}
