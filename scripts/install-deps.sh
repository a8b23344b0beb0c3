#!/usr/bin/env bash
# Installs the Debian packages that building, playing or testing needs.
# Usage: install-deps.sh play|test
set -euo pipefail

play_packages=(build-essential cmake ninja-build pkg-config
               libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfontconfig-dev fonts-nanum
               libspeechd-dev)
test_packages=(googletest libgtest-dev libgmock-dev clang-format
               xvfb xdotool imagemagick x11-utils
               clang libclang-rt-14-dev
               python3-fonttools)

case "${1:-play}" in
    play) wanted=("${play_packages[@]}") ;;
    test) wanted=("${play_packages[@]}" "${test_packages[@]}") ;;
    *) echo "usage: $0 play|test" >&2; exit 2 ;;
esac

# shellcheck source=lib/deps-common.sh
. "$(dirname "$0")/lib/deps-common.sh"
deps_apt_install "${wanted[@]}"
