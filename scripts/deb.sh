#!/usr/bin/env bash
# The Debian package, from a fresh Debian machine to a checked .deb: a
# Release build in build-deb/, `cpack -G DEB` (dependencies worked out by
# dpkg-shlibdeps) and tests/packaging/deb_test.sh on the result
# (lintian, the menu entry and metainfo, the unpacked program in a virtual
# display, where its log goes).
#
# Environment:
#   BORAMNIP_DEB_BUILD_DIR        build folder (default build-deb)
#   BORAMNIP_EXPECT_PER_USER_LOG  0 reports instead of failing when the log
#                                 is not in the per-user folder
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BORAMNIP_DEB_BUILD_DIR:-$root/build-deb}"
# shellcheck source=lib/deps-common.sh
. "$root/scripts/lib/deps-common.sh"

"$root/scripts/install-deps.sh" play
deps_apt_install dpkg-dev lintian desktop-file-utils appstream \
    xvfb xdotool imagemagick x11-utils python3

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBORAMNIP_BUILD_TESTS=OFF >/dev/null
cmake --build "$build"
rm -f "$build"/boramnip_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/boramnip_*_amd64.deb)
deb="${debs[0]}"
[ -f "$deb" ] || { echo "cpack made no boramnip_*_amd64.deb in $build" >&2; exit 1; }
deps_log "$deb: $(du -k "$deb" | cut -f1) KiB"
"$root/tests/packaging/deb_test.sh" "$deb"
