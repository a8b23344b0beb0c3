#!/usr/bin/env bash
# Checks the Debian package as a user gets it:
#   - lintian reports no error (warnings are listed), and apt can resolve
#     its dependencies;
#   - the menu entry and the AppStream metainfo it installs validate;
#   - unpacked into a scratch folder (dpkg-deb -x), the program run from
#     there opens its window, shows the menu in its own font and the money
#     pictures on the first question, all found relative to the program
#     (no system font is reachable), and ends with status 0 on a close
#     request;
#   - its session log goes to the per-user data folder ($XDG_DATA_HOME) and
#     nothing is created inside the unpacked tree. This last check follows
#     the log folder rule of shared/shared_session_logger.cpp; with
#     BORAMNIP_EXPECT_PER_USER_LOG=0 a different place is reported, not failed.
#
# Usage: deb_test.sh PACKAGE.deb
# Needs dpkg-deb, lintian, desktop-file-validate (desktop-file-utils),
# appstreamcli (appstream), Xvfb, xdotool, x11-utils, ImageMagick, python3.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=window_checks.sh
. "$here/window_checks.sh"

if [ $# -ne 1 ]; then
    echo "usage: $0 PACKAGE.deb" >&2
    exit 2
fi
deb="$(realpath "$1")"
readonly APP_ID=io.github.relko.boramnip
readonly LOG_NAME=kestro_67_boramnip_sessions.csv

scratch="$(mktemp -d "${TMPDIR:-/tmp}/boramnip-deb.XXXXXX")"
cleanup() {
    gw_stop_display
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
    echo "Debian package test FAILED: $*" >&2
    exit 1
}
note() { echo "-- $*"; }

note "lintian"
lintian_out="$(lintian --pedantic "$deb" 2>&1 | grep -v '^running with root privileges' || true)"
[ -z "$lintian_out" ] || printf '%s\n' "$lintian_out"
if grep -q '^E:' <<<"$lintian_out"; then
    fail "lintian reports errors"
fi
note "lintian: no errors ($(grep -c '^W:' <<<"$lintian_out" || true) warnings)"

# Under a Hangul folder name with a space, as a player's folder may be.
# Its dependencies (worked out by dpkg-shlibdeps) resolve from the archive.
if ! apt-get install -s "$deb" 2>&1 | grep -q '^Inst boramnip '; then
    apt-get install -s "$deb" 2>&1 | tail -n 5 >&2
    fail "apt cannot install it: $(dpkg-deb -f "$deb" Depends)"
fi
note "apt would install it; Depends: $(dpkg-deb -f "$deb" Depends)"

# The voice that reads aloud is recommended, never depended on: the game
# plays without it. A program that links libspeechd recommends both.
recommends="$(dpkg-deb -f "$deb" Recommends)"
if dpkg-deb -f "$deb" Depends | grep -Eq '(^|, )speech-dispatcher'; then
    fail "depends on speech-dispatcher, which it only recommends"
fi
if [ -n "$recommends" ] || dpkg-deb -f "$deb" Depends | grep -q 'libspeechd'; then
    for wanted in speech-dispatcher speech-dispatcher-espeak-ng; do
        grep -Eq "(^|, )$wanted(,|$| )" <<<"$recommends" || fail "does not recommend $wanted"
    done
    note "Recommends: $recommends"
fi

root="$scratch/내 게임/root"
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"
program="$root/usr/games/boramnip"
[ -x "$program" ] || fail "no program at usr/games/boramnip"

desktop-file-validate "$root/usr/share/applications/$APP_ID.desktop" ||
    fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$APP_ID.metainfo.xml" ||
    fail "appstreamcli validate"
for size in 64 128 256 512; do
    icon="$root/usr/share/icons/hicolor/${size}x$size/apps/$APP_ID.png"
    [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x$size" ] ||
        fail "no ${size}x$size icon at $icon"
done
note "menu entry, metainfo and icons 64 to 512 px are in place"

# A fontconfig with no font folder: text can only come from the package.
cat >"$scratch/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><cachedir>$scratch/fontcache</cachedir></fontconfig>
EOF
mkdir -p "$scratch/home" "$scratch/data" "$scratch/run"
# From another folder than the program's, as the menu entry starts it.
(cd "$scratch/home" && wc_play_once "$scratch/run" env SDL_VIDEODRIVER=x11 \
    HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" FONTCONFIG_FILE="$scratch/fonts.conf" \
    SDL_AUDIODRIVER=dummy "$program") || fail "the unpacked program (see above)"

note "where the log went"
expected_log="$scratch/data/relko/boramnip/session_logs/$LOG_NAME"
found="$(find "$scratch" -name "$LOG_NAME" -not -path "$scratch/run/*" | sed "s|^$scratch/||")"
note "log written to: ${found:-nowhere}"
created_in_tree="$(find "$root" -name session_logs -o -name shared | sed "s|^$scratch/||")"
if [ -f "$expected_log" ] && [ -z "$created_in_tree" ]; then
    check_stopped_log "$expected_log" 0 || fail "the session log"
    note "the log is in \$XDG_DATA_HOME/relko/boramnip/session_logs, nothing created in the package tree"
elif [ "${BORAMNIP_EXPECT_PER_USER_LOG:-1}" = 0 ]; then
    note "NOT CHECKED (BORAMNIP_EXPECT_PER_USER_LOG=0): expected the log in" \
        "data/relko/boramnip/session_logs, nothing in the tree (created there: ${created_in_tree:-nothing})"
else
    fail "the log of an installed copy must go to \$XDG_DATA_HOME/relko/boramnip/session_logs" \
        "and nothing be created in the tree (found: ${found:-nothing}; created in the tree:" \
        "${created_in_tree:-nothing})"
fi
echo "Debian package test passed: $(basename "$deb")"
