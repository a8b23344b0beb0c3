#!/usr/bin/env bash
# The Windows build, from a fresh Debian machine to a ZIP that was checked
# under Wine: installs the cross compiler and Wine, builds the libraries
# (cached), configures and builds with the "windows" preset, runs the unit
# tests through Wine, packs the ZIP and plays its program once in a virtual
# display (tests/windows/smoke-test.sh), comparing its session log with the
# Linux program's; then makes the installer (NSIS) and installs, plays and
# uninstalls it in a fresh copy of the Wine prefix
# (tests/packaging/installer_test.sh).
#
# Environment:
#   BORAMNIP_WINDOWS_BUILD_DIR  build folder (default build-windows)
#   BORAMNIP_LINUX_GAME         a Linux boramnip to compare the log with
#                               (default: built here in build-windows-native)
# Everything slow is cached under ${XDG_CACHE_HOME:-~/.cache}/boramnip.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BORAMNIP_WINDOWS_BUILD_DIR:-$root/build-windows}"
# shellcheck source=lib/deps-common.sh
. "$root/scripts/lib/deps-common.sh"

started=$SECONDS
phase_start=$SECONDS
phase() {
    deps_log "$1 (the step before took $((SECONDS - phase_start)) s)"
    phase_start=$SECONDS
}

phase "packages"
"$root/scripts/install-deps.sh" test
deps_apt_install g++-mingw-w64-x86-64-posix wine wine64 googletest fonts-nanum \
    xvfb xdotool imagemagick x11-utils python3 cmake ninja-build nsis

phase "libraries"
BORAMNIP_WINDOWS_DEPS="$("$root/scripts/build-windows-deps.sh" | tail -n1)"
export BORAMNIP_WINDOWS_DEPS

export WINEDEBUG=-all
readonly WINE64=/usr/lib/wine/wine64

# Fills a new Wine prefix: Wine's first start, and a stand-in for the
# Korean system font that every Korean Windows has. The file is a Hangul
# font from fonts-nanum under Malgun Gothic's file name, listed in the
# registry as Windows lists its fonts, so the program's system font lookup
# runs as it would there.
make_wine_prefix() {
    local prefix="$1"
    WINEPREFIX="$prefix" wineboot --init >/dev/null 2>&1 </dev/null
    cp /usr/share/fonts/truetype/nanum/NanumGothic.ttf "$prefix/drive_c/windows/Fonts/malgun.ttf"
    WINEPREFIX="$prefix" "$WINE64" reg add \
        'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' \
        /v 'Malgun Gothic & Malgun Gothic Semilight (TrueType)' /t REG_SZ /d malgun.ttf /f \
        >/dev/null 2>&1 </dev/null
    WINEPREFIX="$prefix" wineserver -w
}

phase "Wine prefix"
wine_key="$(deps_cache_key "$(dpkg-query -W -f='${Version}' wine64)
$(declare -f make_wine_prefix)" /dev/null)"
WINEPREFIX="$(deps_cache_dir wine "$wine_key")"
export WINEPREFIX
if [ ! -f "$WINEPREFIX/.complete" ]; then
    deps_log "creating $WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    tmp_prefix="$(mktemp -d "$(dirname "$WINEPREFIX")/.wine.XXXXXX")"
    trap 'rm -rf "$tmp_prefix"' EXIT
    make_wine_prefix "$tmp_prefix"
    date -u +%FT%TZ >"$tmp_prefix/.complete"
    rm -rf "$WINEPREFIX"
    mv "$tmp_prefix" "$WINEPREFIX"
    trap - EXIT
fi

# One Wine server for every test program instead of one each. Started with
# its output away from ours, or CTest waits on the inherited pipe.
wineserver -p >/dev/null 2>&1 </dev/null
"$WINE64" wineboot >/dev/null 2>&1 </dev/null
stop_wine() { wineserver -k 2>/dev/null || true; }
trap stop_wine EXIT

phase "configure"
cd "$root"
cmake --preset windows -B "$build" >/dev/null

phase "build"
cmake --build "$build"

phase "unit tests through Wine"
# A failure here still lets the ZIP and the smoke test run, so that one run
# shows everything; the script fails at the end.
unit_tests_failed=""
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" || unit_tests_failed=1

phase "ZIP"
rm -f "$build"/boramnip-*-windows-x64.zip
(cd "$build" && cpack -G ZIP >/dev/null)
zips=("$build"/boramnip-*-windows-x64.zip)
zip_file="${zips[0]}"
deps_log "$zip_file: $(du -k "$zip_file" | cut -f1) KiB"

linux_game="${BORAMNIP_LINUX_GAME:-}"
if [ -z "$linux_game" ]; then
    phase "Linux program to compare with"
    native="$root/build-windows-native"
    cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBORAMNIP_BUILD_TESTS=OFF >/dev/null
    cmake --build "$native" --target boramnip >/dev/null
    linux_game="$native/game/boramnip"
fi

phase "smoke test of the packed program"
stop_wine
unpacked="$(mktemp -d "${TMPDIR:-/tmp}/boramnip-zip.XXXXXX")"
trap 'stop_wine; rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$zip_file")
exe="$(ls "$unpacked"/*/game/boramnip.exe)"
deps_log "boramnip.exe: $(du -k "$exe" | cut -f1) KiB"
"$root/tests/windows/smoke-test.sh" --compare-with "$linux_game" "$exe"

phase "installer"
rm -f "$build"/boramnip-*-setup.exe
(cd "$build" && cpack -G NSIS >/dev/null)
setups=("$build"/boramnip-*-setup.exe)
setup_file="${setups[0]}"
deps_log "$setup_file: $(du -k "$setup_file" | cut -f1) KiB"
stop_wine
"$root/tests/packaging/installer_test.sh" "$setup_file"

phase "done"
if [ -n "$unit_tests_failed" ]; then
    deps_log "unit tests under Wine FAILED (see above); $zip_file was built"
    exit 1
fi
deps_log "Windows build checked in $((SECONDS - started)) s: $zip_file, $setup_file"
